#include "installer/DeleteEarlierCatalogue.h"

#include "core/ProductRecords.h"
#include "core/RegKey.h"
#include "core/String.h"
#include "updater/CatalogueKeys.h"

namespace {

// Each recorded key from the last to the first: a key's subkeys have gone
// before it, unless one was never read. A path that cannot be made leaves
// its key to the walk of a key above it.
void DeleteReadKeys(const TRegKey& vendorKey, const TCatalogueKeys& readKeys) {
    const TString productKey = TString(kProductKeyName) + '\\';
    for (int i = readKeys.Count() - 1; i >= 0; --i) {
        const TString path = productKey + readKeys.PathOf(i);
        if (!vendorKey.DeleteKeyWithoutSubKeys(path))
            vendorKey.DeleteKeyWithSubKeys(path);
    }
}

}  // namespace

void DeleteEarlierCatalogue(const TRegKey& vendorKey, const TCatalogueKeys& readKeys) {
    if (vendorKey.IsClosed())
        return;
    if (readKeys.IsWhole())
        DeleteReadKeys(vendorKey, readKeys);
    vendorKey.DeleteSubKey(kProductKeyName);
}
