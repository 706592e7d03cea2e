# Spell checking: the editor and yarnloom-check link Nuspell and need a dictionary to run.
yarnloom_packages+=(libnuspell-dev hunspell-en-us hunspell-en-gb)
# The draft-recovery leg types into the real editor on a virtual display with a window manager
# and kills it.
yarnloom_test_packages+=(xvfb xauth xdotool openbox wmctrl)
