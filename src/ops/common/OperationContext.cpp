#include "ops/common/OperationContext.h"

namespace fendrel::ops {

std::string SelectedFileType(int fileTypeIndex) {
    if (fileTypeIndex == 1) return "DXF";
    if (fileTypeIndex == 2) return "ZIP";
    return "PDF";
}

}  // namespace fendrel::ops
