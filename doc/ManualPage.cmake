# Sets the man page as plain text and writes it as a page a browser shows.
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${SOURCE}
                OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not set ${SOURCE}")
endif()
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
file(WRITE ${OUTPUT}.part "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Brindle Help</title></head>\n<body><pre>\n${text}</pre></body></html>\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
