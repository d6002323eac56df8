# TARNWICK_SANITIZE=ON builds every target (the program, its libraries, the tests)
# with AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour is
# fatal like a memory error, so no report can scroll past in a passing run.
option(TARNWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TARNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
