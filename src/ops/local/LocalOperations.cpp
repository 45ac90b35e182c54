/*
 * Maps an operation index to its local work function. Indexes 2, 4, 6, 9, 10, 11 and 12 each have
 * one, and every other index gives nullptr.
 */
#include "ops/local/LocalOperations.h"

namespace fendrel::ops {

LocalOperation FindLocalOperation(int operationIndex) {
    switch (operationIndex) {
    case 2: return RenameToDrawingNumbers;
    case 4: return SearchFilesByNumbers;
    case 6: return DivideFiles;
    case 9: return RenameHarnessFiles;
    case 10: return CollectPaperDrawings;
    case 11: return ExportDrawingNumberList;
    case 12: return NumberSerialFiles;
    default: return nullptr;
    }
}

}  // namespace fendrel::ops
