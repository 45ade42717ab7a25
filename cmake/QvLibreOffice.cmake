# The office host's LibreOffice backend (C++ UNO). Its C++ headers are generated with
# cppumaker from LibreOffice's type libraries at build time; the program needs a RUNPATH
# to LibreOffice's program folder, where the UNO libraries find their own dependencies.
# Without the SDK (Debian: libreoffice-dev) the backend is left out and QV_OFFICE_LO is "".
set(QV_LO_PROGRAM /usr/lib/libreoffice/program)
set(QV_LO_SDK /usr/lib/libreoffice/sdk)
set(QV_OFFICE_LO "")

if(EXISTS ${QV_LO_SDK}/bin/cppumaker AND EXISTS ${QV_LO_PROGRAM}/types/offapi.rdb
   AND EXISTS /usr/include/libreoffice/cppuhelper/bootstrap.hxx)
  set(gen ${CMAKE_BINARY_DIR}/uno-headers)
  add_custom_command(OUTPUT ${gen}/stamp
    COMMAND ${QV_LO_SDK}/bin/cppumaker -Gc -O${gen} ${QV_LO_PROGRAM}/types.rdb ${QV_LO_PROGRAM}/types/offapi.rdb
    COMMAND ${CMAKE_COMMAND} -E touch ${gen}/stamp
    DEPENDS ${QV_LO_PROGRAM}/types.rdb ${QV_LO_PROGRAM}/types/offapi.rdb
    COMMENT "Generating the UNO C++ headers")
  add_custom_target(qv_uno_headers DEPENDS ${gen}/stamp)

  qv_library(qv_office_lo DIRS automation/office/libreoffice LIBS qv_office)
  add_dependencies(qv_office_lo qv_uno_headers)
  target_include_directories(qv_office_lo SYSTEM PRIVATE /usr/include/libreoffice ${gen})
  target_compile_definitions(qv_office_lo PRIVATE LINUX UNX GCC CPPU_ENV=gcc3)
  target_compile_definitions(qv_office_lo PUBLIC QV_HAVE_LIBREOFFICE)
  target_link_libraries(qv_office_lo PUBLIC
    ${QV_LO_SDK}/lib/libuno_cppu.so ${QV_LO_SDK}/lib/libuno_cppuhelpergcc3.so
    ${QV_LO_SDK}/lib/libuno_sal.so ${QV_LO_SDK}/lib/libuno_salhelpergcc3.so)
  target_link_options(qv_office_lo INTERFACE
    -Wl,-rpath-link,${QV_LO_PROGRAM} -Wl,-rpath,${QV_LO_PROGRAM})
  set(QV_OFFICE_LO qv_office_lo)
else()
  message(STATUS "LibreOffice SDK not found: building the office host without its LibreOffice backend")
endif()
