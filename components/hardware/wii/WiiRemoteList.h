#pragma once
// The process-wide list of connected Wii remotes, in order of connection: a remote's
// number is its 1-based position. A remote that leaves keeps its place as an empty slot,
// so the numbers of the others stay the positions they were given. UI thread only.
class CWiiRemote;

// The new remote's number.
int AddWiiRemote(CWiiRemote* remote);
void RemoveWiiRemote(const CWiiRemote* remote);
// The remote of the number, or null for a number outside the list or an empty slot.
const CWiiRemote* FindWiiRemote(int number);
