#pragma once
// How the program's process uses memory over a day of unattended running.

// One heap for every thread, kept small. The audio layer starts threads for each file it plays; with an
// arena of their own, what they free is kept apart from what the next threads allocate, and the resident
// size grows all day. Each sound and each text spoken leaves free space scattered through that one heap,
// which is given back to the system every few seconds. Call first thing in main.
void share_one_heap();
