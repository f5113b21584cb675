/* Added to the linker's own script for pelmora.exe. The run-time's objects
   bring unwind tables for their functions, but the program registers none:
   crtbegin.o hands its table to an unwinder only when libgcc's DLL is
   already in the process, and nothing in the program throws or walks the
   stack. So only crtbegin.o's and crtend.o's parts stay, which still form
   a whole table (their own entries and the terminator) for that case. */
SECTIONS
{
  /DISCARD/ :
  {
    EXCLUDE_FILE (*crtbegin.o *crtend.o) *(.eh_frame)
  }
}
INSERT AFTER .rdata;
