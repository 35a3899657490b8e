# SPDX-License-Identifier: MIT
# add_test_on_private_loopback(<name> <command> [<arg>...]): a test that runs
# in a network namespace of its own (unshare takes root), its loopback up, so
# that UDP port 4000 is free whatever the host runs and the test never hears
# the host's traffic. The command and its arguments reach the namespace as
# they are written, generator expressions and semicolons included (ARGN
# would split an argument at each semicolon). Its home folder is one of its
# own (tests/shared/own_home.sh), as every test's is.
function(add_test_on_private_loopback name)
    cmake_parse_arguments(PARSE_ARGV 1 test "" "" "")
    add_test(NAME ${name} COMMAND unshare --net -- sh -c "ip link set lo up && exec \"$@\"" ${name}
        ${PROJECT_SOURCE_DIR}/tests/shared/own_home.sh ${test_UNPARSED_ARGUMENTS})
endfunction()
