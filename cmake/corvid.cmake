# corvid_library(<target> [DEPENDS libs...])
# A subsystem's static library made of every source in the calling folder's
# tree. A folder with no sources yet gives an interface library, so callers
# can link it before its first file lands.
function(corvid_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# The toolkit, for the libraries that hold windows.
add_library(corvid_toolkit INTERFACE)
target_include_directories(corvid_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(corvid_toolkit INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(corvid_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(corvid_toolkit INTERFACE ${wxWidgets_LIBRARIES})
