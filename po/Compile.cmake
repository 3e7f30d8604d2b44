# Compiles one catalogue: the UTF-8 .po into a .mo of GBK text, as the game draws GBK.
#   cmake -DMSGCONV=msgconv -DMSGFMT=msgfmt -DPO=po/en.po -DMO=locale/en/LC_MESSAGES/kabloom.mo -DWORK=folder -P Compile.cmake
# The tools' output is shown only when one fails: the Chinese msgids warn each time otherwise.
get_filename_component(name "${PO}" NAME_WE)
set(gbk "${WORK}/${name}.gbk.po")
get_filename_component(mo_folder "${MO}" DIRECTORY)
file(MAKE_DIRECTORY "${WORK}" "${mo_folder}")
foreach(step IN ITEMS convert compile)
  if(step STREQUAL "convert")
    set(command "${MSGCONV}" --to-code=GBK -o "${gbk}" "${PO}")
  else()
    set(command "${MSGFMT}" --check -o "${MO}" "${gbk}")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "${PO}: ${step} failed:\n${said}")
  endif()
endforeach()
