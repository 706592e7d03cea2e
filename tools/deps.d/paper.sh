# Print and PDF: Qt Print Support comes with qt6-base-dev. The export tests read the PDFs back
# with poppler-utils (pdftotext, pdfinfo, pdffonts) and tools/screenshot-proof.sh draws page 1
# with its pdftoppm.
yarnloom_test_packages+=(poppler-utils)
yarnloom_screenshot_packages+=(poppler-utils)
