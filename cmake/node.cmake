# node and npm for the wasi build, and the npm packages of the page's test: those .ci/install-deps
# installs from the project's lockfiles into the tools folder (the environment's PLOM_TOOLS, relative
# to the source, or build/tools), never another node on the machine.
#
#   PLOM_NODE, PLOM_NPM  node and npm (web/node/package-lock.json)
#   PLOM_NODE_BIN        their folder, first on PATH where a command found there runs node (npm, and
#                        the npm package's commands)
#   PLOM_PAGE_MODULES    the node_modules folder of the page's test (tests/package/page/package-lock.json)
set(PLOM_TOOLS "$ENV{PLOM_TOOLS}")
if(NOT PLOM_TOOLS)
  set(PLOM_TOOLS build/tools)
endif()
cmake_path(ABSOLUTE_PATH PLOM_TOOLS BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/.. NORMALIZE)
set(PLOM_NODE_BIN ${PLOM_TOOLS}/web/node/node_modules/.bin)
set(PLOM_PAGE_MODULES ${PLOM_TOOLS}/tests/package/page/node_modules CACHE PATH
    "the npm packages of the page's test")
foreach(tool node npm)
  string(TOUPPER ${tool} name)
  find_program(PLOM_${name} ${tool} PATHS ${PLOM_NODE_BIN} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PLOM_${name})
    message(FATAL_ERROR "no ${tool} in ${PLOM_NODE_BIN}: run .ci/install-deps")
  endif()
endforeach()
