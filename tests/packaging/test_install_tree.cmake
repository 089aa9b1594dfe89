# `cmake --install` into a fresh prefix: the files where a desktop looks for them,
# bin/ links relative to lib/tevrin, and the programs find the catalog beside
# their real path when started through a link, even a chain of them.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DREFERENCE_CLI=... -DVERSION=... -P test_install_tree.cmake
include(${CMAKE_CURRENT_LIST_DIR}/steel_case.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected_files
  lib/tevrin/tevrin lib/tevrin/tevrin-cli lib/tevrin/Sortament.xml lib/tevrin/timber-sizes.csv
  lib/tevrin/tevrin-note.so
  lib/tevrin/tevrin-print.so
  share/applications/tevrin.desktop
  share/metainfo/example.tevrin.tevrin.metainfo.xml
  share/icons/hicolor/scalable/apps/tevrin.svg
  share/man/man1/tevrin-cli.1.gz share/man/man1/tevrin.1.gz
  share/doc/tevrin/copyright share/doc/tevrin/changelog.gz)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected_files share/icons/hicolor/${size}x${size}/apps/tevrin.png)
endforeach()
foreach(file ${expected_files})
  if(NOT EXISTS ${prefix}/${file} OR IS_SYMLINK ${prefix}/${file})
    message(FATAL_ERROR "not installed as a file: ${file}")
  endif()
endforeach()

foreach(program tevrin tevrin-cli)
  if(NOT IS_SYMLINK ${prefix}/bin/${program})
    message(FATAL_ERROR "bin/${program} is not a link")
  endif()
  file(READ_SYMLINK ${prefix}/bin/${program} target)
  if(NOT target STREQUAL "../lib/tevrin/${program}")
    message(FATAL_ERROR "bin/${program} points to ${target}, not ../lib/tevrin/${program}")
  endif()
endforeach()

foreach(data Sortament.xml timber-sizes.csv)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/data/${data}
                          ${prefix}/lib/tevrin/${data} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "the installed ${data} is not the shipped one")
  endif()
endforeach()

# A user's own link to the installed link.
file(MAKE_DIRECTORY ${WORK_DIR}/home/bin)
file(CREATE_LINK ${prefix}/bin/tevrin-cli ${WORK_DIR}/home/bin/tevrin-cli SYMBOLIC)
foreach(program ${prefix}/bin/tevrin-cli ${WORK_DIR}/home/bin/tevrin-cli)
  expect_same_report(${program} ${REFERENCE_CLI})
  expect_note(${program} ${WORK_DIR})
  expect_timber_selection(${program})
endforeach()

execute_process(COMMAND ${prefix}/bin/tevrin-cli --version OUTPUT_VARIABLE version_text)
execute_process(COMMAND gzip -dc ${prefix}/share/man/man1/tevrin-cli.1.gz OUTPUT_VARIABLE man_page)
execute_process(COMMAND gzip -dc ${prefix}/share/man/man1/tevrin.1.gz OUTPUT_VARIABLE window_man_page)
execute_process(COMMAND gzip -dc ${prefix}/share/doc/tevrin/changelog.gz OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^tevrin \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's last entry is not version ${VERSION}:\n${changelog}")
endif()
foreach(text "${version_text}" "${man_page}" "${window_man_page}")
  if(NOT text MATCHES "Tevrin ${VERSION}")
    message(FATAL_ERROR "no version ${VERSION} in:\n${text}")
  endif()
endforeach()
file(READ ${prefix}/share/metainfo/example.tevrin.tevrin.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<project_license>GPL-3\\.0-or-later</project_license>")
  message(FATAL_ERROR "the metainfo does not name the licence GPL-3.0-or-later:\n${metainfo}")
endif()
# Every option of --help is in the man page.
execute_process(COMMAND ${prefix}/bin/tevrin-cli --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z-]+" options "${help}")
foreach(option ${options})
  string(REPLACE "-" "\\-" escaped "${option}")
  string(FIND "${man_page}" "${escaped}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the man page lacks ${option}")
  endif()
endforeach()
