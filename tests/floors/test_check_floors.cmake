# cmake -DCHECK=<check_floors.cmake> -DWORK=<scratch folder> -P test_check_floors.cmake
# Writes small source trees and runs the floors check over each.

cmake_minimum_required(VERSION 3.25)

# A tree whose files include the given headers: each argument is "<file>=<header>".
function(write_tree root)
  file(REMOVE_RECURSE ${root})
  foreach(entry IN LISTS ARGN)
    string(REPLACE "=" ";" parts ${entry})
    list(GET parts 0 file)
    list(GET parts 1 header)
    file(APPEND ${root}/${file} "#include \"${header}\"\n")
  endforeach()
endfunction()

# Runs the check over root; result is the exit code, output what it printed.
function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# Downward, own-floor and shared includes pass.
set(good ${WORK}/good)
write_tree(${good}
    clinic/util/a.h=QString
    clinic/data/b.cpp=clinic/util/a.h
    clinic/ui/c.cpp=clinic/data/b.h
    clinic/ui/c.h=clinic/ui/d.h
    clinic/records/e.cpp=clinic/billing/f.h
    clinic/main/g.cpp=clinic/records/e.h
    clinic/main/g.h=updater/update_channel.h
    updater/h.cpp=updater/i.h)
run_check(${good} code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a tree of downward includes failed the check:\n${out}")
endif()

# Each of these fails the check and is named: sideways, upward, a folder that is no floor, an
# updater header that is not shared, the updater including the clinic.
foreach(case
    "clinic/records/x.cpp=clinic/desk/y.h"
    "clinic/ui/x.h=clinic/main/y.h"
    "clinic/data/x.cpp=clinic/platform/y.h"
    "clinic/desk/x.cpp=clinic/gui/y.h"
    "clinic/main/x.cpp=updater/downloader.h"
    "updater/x.cpp=clinic/util/y.h")
  set(bad ${WORK}/bad)
  write_tree(${bad} clinic/util/a.h=QString clinic/main/b.cpp=clinic/util/a.h ${case})
  run_check(${bad} code out)
  string(REPLACE "=" ";" parts ${case})
  list(GET parts 0 file)
  list(GET parts 1 header)
  if(code EQUAL 0)
    message(FATAL_ERROR "${file} including ${header} passed the check")
  endif()
  string(FIND "${out}" "${file}: ${header}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check failed ${file} including ${header} without naming it:\n${out}")
  endif()
endforeach()
