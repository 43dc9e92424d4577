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

# The bare toolkit. Libraries that hold windows link corvid_toolkit
# (toolkit/), which brings it with the program's own layer over it.
add_library(corvid_wx INTERFACE)
target_include_directories(corvid_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(corvid_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(corvid_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(corvid_wx INTERFACE ${wxWidgets_LIBRARIES})
