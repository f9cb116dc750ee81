// What is left of the earlier catalogue once the rescue has retired the
// titles carried over: the titles that stay, each with its old folder, whose
// files nothing may touch, and why it stays.
#pragma once

class TRetirement;
class TString;
class TTitlesLeft;
class TUpdateJournal;

// Walks the catalogue as it stands and adds each title in it to `left`, with
// why it stays as far as the journal tells: failed in this run (the file and
// the cause), filed but its entry kept by the registry (after the rescue
// tried to delete it), or not reached. With `retirement` (the rescue's own
// reading), each title's old folder is noted staying there, and a catalogue
// that cannot be read whole keeps all the media; without it (a run that
// stopped before its rescue), a title filed is one not reached by the
// rescue. `kept`: a key the registry kept, listed when no title names it.
void ReadCatalogueLeft(const TUpdateJournal& journal, TTitlesLeft& left, TRetirement* retirement,
                       const TString& kept);
