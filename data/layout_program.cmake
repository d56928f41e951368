# Copies the top-level .dat files and writes Server.dat pointing at the bundled
# site of this program folder, unless the source tree ships its own.
file(GLOB dats ${SRC}/*.dat)
foreach(f ${dats})
  file(COPY ${f} DESTINATION ${DST})
endforeach()
if(NOT EXISTS ${SRC}/Server.dat)
  file(WRITE ${DST}/Server.dat "file://${DST}/site\r\n")
endif()
