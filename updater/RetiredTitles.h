// What the positions pass of a later round replays of the titles that earlier
// rounds retired. A round that leaves titles in the earlier catalogue retires
// the rest, keys and all; the next round's positions pass starts again from
// the order files as they first were (updater/OrderFileBackup.h), so it must
// place the retired titles too, each where one walk of the whole catalogue
// would have met it, for the last round to leave the order files one
// uninterrupted run would.
#pragma once

class TCatalogueTranscript;
class TUpdateJournal;

// Fills `merged` with the walk `walked` (what this round read of the
// catalogue as it stands) and, in the walk's order, each title the journal
// holds as filed whose keys the walk did not meet, and each category the
// rescue retired that the walk did not meet. The registry lists the key
// names of a key in their order ignoring letter case, and the walk takes
// them from the last; a retired key goes where that order puts it.
void MergeRetiredTitles(const TUpdateJournal& journal, const TCatalogueTranscript& walked,
                        TCatalogueTranscript& merged);
