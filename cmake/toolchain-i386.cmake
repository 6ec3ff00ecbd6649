# The 32-bit x86 deliverables: gcc -m32 against Debian's i386 multiarch libraries.
# Configure with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake -DCORVANE_BITS=32.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/lib/i386-linux-gnu)
