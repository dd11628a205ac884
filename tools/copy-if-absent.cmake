# Lays down the delivered database beside the program, but never over an existing one:
# that file holds the pupil's vocabulary.
if(NOT EXISTS "${DEST}")
  get_filename_component(dir "${DEST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}" "${DEST}")
  message(STATUS "Delivered a new db1.mdb to ${DEST}")
endif()
