# Every project target gets the same warnings, sanitizers and Qt defines.
add_library(quorva_options INTERFACE)
target_compile_options(quorva_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion)
target_compile_definitions(quorva_options INTERFACE QT_NO_KEYWORDS
  QT_DISABLE_DEPRECATED_BEFORE=0x060000)
if(QUORVA_WERROR)
  target_compile_options(quorva_options INTERFACE -Werror)
endif()
if(QUORVA_SANITIZE)
  target_compile_options(quorva_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(quorva_options INTERFACE -fsanitize=address,undefined)
endif()

# Sources of a layer: every .cpp/.h in the given folders.
function(quorva_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
