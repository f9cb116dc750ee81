// Deleting the earlier version's product key with its catalogue, which the
// update has just carried into the new library.
#pragma once

class TCatalogueKeys;
class TRegKey;

// Deletes the product key below `vendorKey` (open on "Software\Tessarine")
// with every key beneath it. The keys the update pass read by name
// (`readKeys`) go first, each with one call, the deepest first; a key that
// still has subkeys then (one no reader knows) is walked and deleted with
// them. The product key itself goes last, walked when anything is left.
// When `readKeys` lost a key, the whole product key is walked instead.
void DeleteEarlierCatalogue(const TRegKey& vendorKey, const TCatalogueKeys& readKeys);
