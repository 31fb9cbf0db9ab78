# quillstead_add_forms(<target> FUNCTION <name> FORMS <files...>)
#
# Converts the design files (text form) at build time with quillstead-formconv into one
# generated source added to <target>. The source defines `void <name>()`, which registers each
# design as the form resource of its root object's class; call it from an init function.
# <name> may be qualified with namespaces ("app::RegisterForms").
function(quillstead_add_forms target)
  cmake_parse_arguments(PARSE_ARGV 1 QF "" "FUNCTION" "FORMS")
  if(NOT QF_FUNCTION OR NOT QF_FORMS OR QF_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "usage: quillstead_add_forms(<target> FUNCTION <name> FORMS <files...>)")
  endif()
  set(forms)
  foreach(form IN LISTS QF_FORMS)
    cmake_path(ABSOLUTE_PATH form BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    list(APPEND forms ${path})
  endforeach()
  string(REPLACE "::" "_" stem "${QF_FUNCTION}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND quillstead-formconv --function ${QF_FUNCTION} --output ${output} ${forms}
    DEPENDS quillstead-formconv ${forms}
    COMMENT "Converting the designs of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
