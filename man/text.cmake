# Renders the manual page PAGE as plain text in TEXT, with CR LF line ends, for a system without
# man:
#
#   cmake -DPAGE=plomit.1 -DTEXT=plomit.txt -P text.cmake
#
# groff's ASCII output, with no overstriking for bold or underlining and no hyphenation, so that the
# text reads the same in any editor.
execute_process(COMMAND groff -man -Tascii -P-cbou -rHY=0 -ww "${PAGE}"
                OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed OR errors)
  message(FATAL_ERROR "groff could not render ${PAGE}: ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TEXT}" "${text}")
