#pragma once
// The Windows-1252 character a typed key symbol stands for, -1 when it has none. Latin-1
// symbols are their own code points; the symbols of 0x80..0x9F come by table.
int Cp1252FromKeysym(unsigned long keysym, char typedByte);
// The symbol of a character 0x80..0xFF of Windows-1252; 0 for the codes without one here.
unsigned long KeysymFromCp1252(unsigned char c);
