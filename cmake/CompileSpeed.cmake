# How the tree compiles fast: filled in below.
function(zd_compile_speed target)
endfunction()
