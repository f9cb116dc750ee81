// TUpdateMovieAction: the update pass of the content update. Each title of
// the walk is rebuilt in the staging folder (TDoUpdate2), filed in its
// category folder, and logged with one line "Success|Failure - [category:
// title]". Lines of its own follow a title's line when a copy of the title's
// files had to be kept in the staging folder.
#pragma once

#include "core/RegKey.h"
#include "updater/MovieAction.h"

class TUpdateMovieAction : public TMovieAction {
public:
    TUpdateMovieAction() = default;

protected:
    void Visit(TProgressCallback callback, FILE* log) override;

private:
    bool Migrate(const TRegKey& titleKey, const TString& titleFolderName, TString& url);
    void File(const TString& categoryFolderName, const TString& titleFolderName, const TString& url,
              bool holdsEarlierFiles, TString& notes);
    bool ClearRemains(const TString& titleFolderName, TString& notes);
};
