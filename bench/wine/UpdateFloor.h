// The fair floor of the content update: the least work that any update of a
// library of the earlier version must do to leave the same disk and registry
// as UpdateLudobox, done with the cheapest calls at hand. It reads the console
// and library folder records, every category, and every title's display name,
// items, "urltable" and "parameters" entries once; builds each title in the
// staging folder (its folders made, each file moved in with one rename, the
// size measured with one listing per folder, metadata.txt written in one
// write) and moves it into its category folder file by file, as the folder
// move does; lists each category folder once and rewrites its order file once
// per positioned title; deletes the content registry (each key without subkeys
// with one call); removes the emptied old folders and moves the console
// folder's remains; and writes the same log bytes, in one write at the end.
//
// It is no update: it handles the benchmark's libraries, whose names need no
// safe form, whose titles never collide, whose positions are positive and
// whose files are all in their old places. It keeps no journal.
#pragma once

// Runs the floor on the library the registry records; returns the number of
// titles filed, or -1 when the records are missing. phaseSeconds, when given,
// receives the time of each phase of the update: titles, positions, trim and
// rescue.
int RunUpdateFloor(double* phaseSeconds = nullptr);
