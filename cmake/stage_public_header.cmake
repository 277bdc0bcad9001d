# cmake -DINPUT=<src header> -DOUTPUT=<staged header> -P stage_public_header.cmake
# Copies one public header, writing its includes of our headers as <ovelin/...>.
file(READ ${INPUT} text)
string(REGEX REPLACE "(#[ \t]*include[ \t]+)\"([^\"]+)\"" "\\1<ovelin/\\2>" text "${text}")
file(WRITE ${OUTPUT} "${text}")
