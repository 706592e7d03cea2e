# The close-request leg (tests/legs/62-close-request-x11.sh): a virtual display without a window
# manager, and the X client library for the system's Python that sends the request.
yarnloom_test_packages+=(xvfb xauth python3 python3-xlib)
