# korvan_embed_file(<target> <symbol> <file>)
# Links the bytes of <file> into <target> as
#   extern "C" const unsigned char <symbol>[]; extern "C" const unsigned long long <symbol>_size;
# The file is read by the assembler (.incbin), so large files cost no compile time.
function(korvan_embed_file target symbol file)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S")
  file(WRITE "${asm}.in" "    .section .rodata
    .global @SYMBOL@
    .global @SYMBOL@_size
    .balign 16
@SYMBOL@:
    .incbin \"@FILE@\"
@SYMBOL@_end:
    .balign 8
@SYMBOL@_size:
    .quad @SYMBOL@_end - @SYMBOL@
    .section .note.GNU-stack,\"\",@progbits
")
  set(SYMBOL ${symbol})
  set(FILE ${file})
  configure_file("${asm}.in" "${asm}" @ONLY)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${asm}")
endfunction()
