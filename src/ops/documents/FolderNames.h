#pragma once
// What an upload run knows of the names in the folder it uploads into: one listing, made when
// the run arrives, and what the run itself has changed since. It spares the per-file commands
// whose answer that listing already gave (a delete of a name that is not there).
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ftp/FTPClient.h"
#include "ops/common/OperationContext.h"
#include "ops/common/TransferCause.h"

namespace fendrel::ops::documents {

class FolderNames {
public:
    /// Nothing known: every name may exist.
    FolderNames() = default;

    /// Lists the client's current directory (`directory` names it in the log). A listing that
    /// could not be read is said with its cause, and every name may then exist: the run goes on
    /// deleting before it stores, as it would without a listing, and loses nothing.
    static FolderNames Read(nsFTP::CFTPClient& client, std::string_view directory, ILogSink& log);

    /// What a listing read as `lines` (one entry a line, in any of the shapes servers use) says.
    static FolderNames FromListing(const std::vector<std::string>& lines);

    /// False only when the listing was read and no entry of it, nor any change of this run,
    /// bears the name. Case is ignored, as some servers do, so a listed "A.ZIP" stands for
    /// "a.zip": a delete too many costs a command, a delete too few a failed rename.
    bool MayExist(const std::string& name) const;

    /// The run made or removed a name.
    void Made(const std::string& name) { changes_[Key(name)] = true; }
    void Removed(const std::string& name) { changes_[Key(name)] = false; }

private:
    static std::string Key(std::string_view name);
    static std::string LastWord(std::string_view text);

    bool listed_ = false;
    /// Upper-cased listing lines, by their last word: the name ends every line of the listing
    /// shapes servers use, and may itself hold spaces.
    std::unordered_map<std::string, std::vector<std::string>> linesByLastWord_;
    std::map<std::string, bool> changes_;
};

using ops::ServerCause;

}  // namespace fendrel::ops::documents
