# Copies the top-level .dat files and writes Server.dat pointing at the bundled
# site of this program folder, unless the source tree ships its own. The
# address is relative ("file:site"): the trainer resolves it against its own
# folder when it runs, so the folder still works when copied elsewhere.
file(GLOB dats ${SRC}/*.dat)
foreach(f ${dats})
  file(COPY ${f} DESTINATION ${DST})
endforeach()
if(NOT EXISTS ${SRC}/Server.dat)
  file(WRITE ${DST}/Server.dat "file:site\r\n")
endif()
