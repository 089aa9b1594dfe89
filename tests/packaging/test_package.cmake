# The .deb as CPack builds it: its name, version, dependencies and description, no
# maintainer scripts, Debian's documents and lintian's verdict, the licence, and,
# unpacked into an empty root, a tevrin-cli that runs on the catalog packed beside it.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DREFERENCE_CLI=... -DVERSION=... -P test_package.cmake
# Prints "SKIP: <reason>" when the Debian tools are missing.
include(${CMAKE_CURRENT_LIST_DIR}/steel_case.cmake)

foreach(tool dpkg-deb dpkg-shlibdeps dpkg dpkg-architecture)
  find_program(${tool}_path ${tool})
  if(NOT ${tool}_path)
    message("SKIP: ${tool} is not installed, so no .deb can be built or unpacked here")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
execute_process(COMMAND ${dpkg_path} --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(package ${WORK_DIR}/tevrin_${VERSION}_${arch}.deb)
if(NOT EXISTS ${package})
  message(FATAL_ERROR "no ${package}:\n${output}")
endif()

execute_process(COMMAND ${dpkg-deb_path} --field ${package} Version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "package version ${version}, not ${VERSION}")
endif()
# Qt's libraries come from dpkg-shlibdeps, the platform plugins from us. Each library
# is asked for by the package that holds it here: Debian 13 renamed Qt's for the
# 64-bit time_t (libqt6core6t64), so no one list of names holds on both releases.
execute_process(COMMAND ${dpkg-deb_path} --field ${package} Depends OUTPUT_VARIABLE depends
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REPLACE ", " ";" names "${names}")
execute_process(COMMAND ${dpkg-architecture_path} -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(required qt6-qpa-plugins)
foreach(library libQt6Widgets.so.6 libQt6Core.so.6 libc.so.6 libQt6Svg.so.6 libQt6PrintSupport.so.6)
  execute_process(COMMAND ${dpkg_path} -S */${multiarch}/${library} RESULT_VARIABLE status
                  OUTPUT_VARIABLE holder ERROR_VARIABLE holder)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no installed package holds ${library}: ${holder}")
  endif()
  string(REGEX MATCH "^[^:, ]+" holder "${holder}")
  list(APPEND required ${holder})
endforeach()
foreach(dependency ${required})
  list(FIND names ${dependency} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not depend on ${dependency}: ${depends}")
  endif()
endforeach()

# Each package once: a second mention of one is a lintian error.
set(seen)
foreach(name ${names})
  list(FIND seen ${name} at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package depends on ${name} twice: ${depends}")
  endif()
  list(APPEND seen ${name})
endforeach()
# dpkg and apt show the description as it is: no line past 80 columns.
execute_process(COMMAND ${dpkg-deb_path} --field ${package} Description OUTPUT_VARIABLE description)
string(REPLACE "\n" ";" lines "${description}")
foreach(line ${lines})
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(FATAL_ERROR "a description line of ${length} characters: ${line}")
  endif()
endforeach()
# Nothing to run at installation: the modules beside the programs are no libraries for ldconfig.
execute_process(COMMAND ${dpkg-deb_path} --ctrl-tarfile ${package} COMMAND tar -t OUTPUT_VARIABLE control_files)
string(REGEX MATCHALL "(preinst|postinst|prerm|postrm|triggers)" scripts "${control_files}")
if(scripts)
  message(FATAL_ERROR "the package has maintainer scripts: ${scripts}")
endif()

find_program(lintian_path lintian)
if(lintian_path)
  execute_process(COMMAND ${lintian_path} --fail-on error ${package}
                  RESULT_VARIABLE status OUTPUT_VARIABLE verdict ERROR_VARIABLE verdict)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian finds errors:\n${verdict}")
  endif()
  message("lintian:\n${verdict}")
else()
  message("lintian is not installed: its checks are left out")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND ${dpkg-deb_path} -x ${package} ${root} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${errors}")
endif()
foreach(file usr/share/applications/tevrin.desktop usr/share/icons/hicolor/48x48/apps/tevrin.png
             usr/share/man/man1/tevrin-cli.1.gz usr/share/man/man1/tevrin.1.gz
             usr/share/doc/tevrin/copyright usr/share/doc/tevrin/changelog.gz usr/lib/tevrin/Sortament.xml
             usr/lib/tevrin/timber-sizes.csv usr/lib/tevrin/tevrin-note.so
             usr/lib/tevrin/tevrin-print.so
             usr/bin/tevrin)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package lacks /${file}")
  endif()
endforeach()
# The licence in Debian's machine-readable copyright format, for every file, with
# a paragraph of its own that points to the full text where Debian keeps it.
file(READ ${root}/usr/share/doc/tevrin/copyright copyright)
set(field "[A-Za-z-]+: [^\n]*\n( [^\n]*\n)*")
if(NOT copyright MATCHES "^Format: [^\n]*/copyright-format/1\\.0/\n"
   OR NOT copyright MATCHES "\n\nFiles: \\*\n(${field})*License: GPL-3\\.0\\+\n"
   OR NOT copyright MATCHES "\n\nLicense: GPL-3\\.0\\+\n( [^\n]*\n)* [^\n]*\"/usr/share/common-licenses/GPL-3\"")
  message(FATAL_ERROR "the copyright file does not state GPL-3.0+ in Debian's format:\n${copyright}")
endif()
if(NOT EXISTS /usr/share/common-licenses/GPL-3)
  message(FATAL_ERROR "no /usr/share/common-licenses/GPL-3, which the copyright file points to")
endif()
expect_same_report(${root}/usr/bin/tevrin-cli ${REFERENCE_CLI})
expect_note(${root}/usr/bin/tevrin-cli ${WORK_DIR})
expect_timber_selection(${root}/usr/bin/tevrin-cli)
