#pragma once
// Operations 29 and 30: the attachments of a task being issued or of a knowledge-base entry.
// Every accepted file of the input folder goes to the operation's directory under a neutral
// numbered name, followed by a manifest that tells the web platform how many there are and the
// extension of each.
#include <string>

#include "ops/common/OperationRow.h"

namespace fendrel::ops::documents {

/// The words that tell the two operations apart.
struct AttachmentKind {
    const char* directory;       ///< "task" or "knowledge"
    const char* manifestPrefix;  ///< the manifest is named prefix + "_cnt_" + UID + ".ini"
};

/// The kind of operation 29 or 30; nullptr for any other index.
const AttachmentKind* AttachmentKindOf(int operation);

/// The manifest's name, in the input folder and on the server.
std::string ManifestName(const AttachmentKind& kind, const std::string& uid);

/// True for the extensions the platform attaches (upper-cased, without the dot).
bool IsAttachmentType(const std::string& upperExtension);

/// Checks the parameters and starts the upload of the operation's kind.
Launcher AttachmentUploadLauncher();

void RunAttachmentUpload(const OperationInputs& inputs, const AttachmentKind& kind, RunContext& run);

}  // namespace fendrel::ops::documents
