// The lengths of the paths a listed folder tree holds.
#include "core/FolderContents.h"

namespace {

int LongestName(const TPtrGroup<TString>& names) {
    int longest = 0;
    for (int i = 0; i < names.Count(); ++i) {
        if (names.At(i)->Length() > longest)
            longest = names.At(i)->Length();
    }
    return longest;
}

}  // namespace

int LongestPathBelow(const TFolderTree& tree) {
    const TFolderContents& contents = tree.contents;
    if (!tree.complete || tree.subtrees.Count() != contents.folders.Count())
        return -1;
    int longest = LongestName(contents.others);
    if (LongestName(contents.links) > longest)
        longest = LongestName(contents.links);
    for (int i = 0; i < contents.folders.Count(); ++i) {
        const int below = LongestPathBelow(*tree.subtrees.At(i));
        if (below < 0)
            return -1;
        const int path = contents.folders.At(i)->Length() + (below > 0 ? 1 + below : 0);
        if (path > longest)
            longest = path;
    }
    return longest;
}
