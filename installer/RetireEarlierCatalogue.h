// Retiring the earlier version's catalogue title by title: only the keys of
// the titles the update carried over go, and what holds them once nothing is
// left below it.
#pragma once

class TCatalogueKeys;
class TRegKey;
class TString;
class TUpdateJournal;

// Deletes, below `vendorKey` (open on "Software\Tessarine"), the keys of every
// title the journal holds as filed, by this run or an earlier one: the keys
// the update pass read by name below such a title (`readKeys`) first, each
// with one call, the deepest first; then the title key, walked when the
// registry refuses it for subkeys nobody read. A category key goes when no
// title is left below its "movies" key, recorded in the journal before it
// goes; the product key goes only when no category is left. Each deletion is
// checked. True when nothing of the catalogue is left; otherwise `kept`
// names the first key the registry kept, when one was kept.
bool RetireEarlierCatalogue(const TRegKey& vendorKey, TUpdateJournal& journal,
                            const TCatalogueKeys& readKeys, TString& kept);
