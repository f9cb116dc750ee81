// The positions pass's own undo: each category's order file is saved in the
// journal before the pass first changes it, and put back before an
// interrupted pass runs again, so that a rerun starts from the order files as
// they were before the first run touched them.
#pragma once

class TString;
class TUpdateJournal;

// Saves the order file at `path` (its bytes, or that it was not there, or that
// it was there but could not be read) unless the journal holds it already.
// False when it has just seen that no order file is there: a read of it now
// would find none either.
bool SaveOrderFile(TUpdateJournal& journal, const TString& categoryFolderName, const TString& path);

// Puts back every saved order file below the content folder: the bytes as
// they were, or no file where there was none. One that could not be read is
// left as it is. An order file that cannot be put back stops the run
// (the journal's RunStop): the pass must not go on from it. False then.
bool RestoreOrderFiles(TUpdateJournal& journal, const TString& contentFolder);
