cmake_minimum_required(VERSION 3.22)
# Fails when an include between the folders of SRC runs up the layers, or when a
# folder of SRC has no layer. Includes flow one way, from the program's entry down to
# the base layer, so that what the pages share never needs a page above it.
# Folders of one layer may include one another.
set(layers
  # The entry, the main window's composition and its load.
  "app"
  # The pages and commands, one folder per subsystem.
  "sorting editor commands search advanced_search account_settings posting currency export"
  # What a handler reaches through the form and the account: the window's shared parts.
  "window"
  # The base layer that needs Widgets or X: the controls the pages share and the
  # desktop around the window, then what a screen reader reads of text boxes and
  # of a label link, which knows no control of the program's.
  "widgets desktop"
  "accessibility"
  # The base layer of the core library.
  "database settings text")

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(LENGTH files count)
if(count LESS 10)
  message(FATAL_ERROR "${count} source files found in '${SRC}'")
endif()

set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED rank_of_${folder})
    string(APPEND faults "\n  ${file}: its folder ${folder}/ has no layer")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^\"/]+)/[^\"]*\"" quoted "${line}")
    set(target_folder "${CMAKE_MATCH_1}")
    string(REPLACE "\"" "" header "${quoted}")
    if(NOT DEFINED rank_of_${target_folder} OR NOT rank_of_${target_folder} LESS rank_of_${folder})
      continue()
    endif()
    string(APPEND faults "\n  ${file} includes ${header}: ${target_folder}/ is above ${folder}/")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that run up the layers:${faults}")
endif()
message(STATUS "${count} files, no include runs up the layers")
