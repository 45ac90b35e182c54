#include "ui/HelpTexts.h"

#include <array>
#include <span>

namespace fendrel::ui {
namespace {

// Shown after every operation's own lines: where to ask for rights, and how to let the program
// through the firewall when it cannot update.
constexpr std::array<const char*, 9> kCommonTail = {
    "",
    "☆执行按钮不可用时点击【申请工具权限】",
    "",
    "☆不能更新请按照如下步骤检查（在外需要公司VPN）：",
    "① 开始->运行->输入【control】(Windows键+R键同时按下)",
    "② 点击【Windows Defender 防火墙】(查看方式：小图标)",
    "③ 点击【允许应用或者功能通过】->【更改设置】按钮",
    "④ 找到【Fendrel】专用和公用的复选框勾选(只保留1个)",
    "⑤ 点击【确定】按钮即可，重启Fendrel.exe再试一试",
};

constexpr std::array<const char*, 8> kOperation0 = {
    "●【文件分发】——【档案管理员】使用",
    "第1步：选择输入文件夹，根据源文件进行上传至激光中转站",
    "第2步：输入项目编号",
    "全量上传：将激光原文件夹下所对应项目编号下的所有文件删除并重新上传",
    "增量上传：不删除激光原文件夹下所对应的文件，上传本地的文件",
    "温馨提示：",
    "（1）输入文件夹下会自动查找对应项目编号的文件夹",
    "（2）输入文件夹下会自动查找对应项目编号的文件夹",
};
constexpr std::array<const char*, 5> kOperation1 = {
    "●【激光文件】——【激光组】使用",
    "第1步：选择输出文件夹，依据图号进文件复制（从激光中转站获取）",
    "第2步：输入项目编号",
    "温馨提示：",
    "（1）输出文件夹下会自动创建项目编号",
};
constexpr std::array<const char*, 6> kOperation2 = {
    "●【重命名】——【公用】",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【文件重命名指定文件】",
    "（2）输入文件夹下的文件不会做任何处理",
};
constexpr std::array<const char*, 4> kOperation3 = {
    "●【图纸上传】——【机械】【线束】【档案管理员】",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "温馨提示：",
    "（1）当日上传的文件才有效，第二天中台系统会自动删除",
};
constexpr std::array<const char*, 7> kOperation4 = {
    "●【检索文件】——【公用】生产计划使用",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "第3步：输入图号，多个图号换行（可以直接复制excel列表其中一列）",
    "温馨提示：",
    "（1）图号或者物料代码都可以；文件名包含或者全部相等时",
    "（2）输出文件夹下会自动创建【获取指定文件】",
};
constexpr std::array<const char*, 7> kOperation5 = {
    "●【图纸下载】——【公用】",
    "第1步：选择输出文件夹，根据图号列表选择文件复制",
    "第2步：输入项目编号",
    "温馨提示：",
    "（1）包括机械图纸、线束图纸、UI图纸输出文件(贴膜的AI文件)",
    "（2）需要先在中台系统点击下载，系统提示需要使用工具下载时方可使用",
    "（3）中台账号和本工具显示账号相同时从可使用，如有疑问请与Quenby联系",
};
constexpr std::array<const char*, 3> kOperation6 = {
    "●【文件划分】——预留暂不使用",
    "第1步：选择输入文件夹，根据源文件进行划分",
    "第2步：选择输出文件夹，划分目录生成每50个文件创建一个子文件夹",
};
constexpr std::array<const char*, 6> kOperation9 = {
    "●【线束重命名】——【线束】设计使用",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，根据图号列表选择文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【线束重命名指定文件】",
    "（2）是将文件名后缀【-Model】去掉",
};
constexpr std::array<const char*, 6> kOperation10 = {
    "●【纸质图纸】——【公用】【档案管理员】",
    "第1步：选择输入文件夹，根据源文件进行查找",
    "第2步：选择输出文件夹，PDF文件复制",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【纸质图纸文件夹】",
    "（2）将所有文件夹下的PDF文件统一复制至【纸质图纸文件夹】",
};
constexpr std::array<const char*, 6> kOperation11 = {
    "●【生成清单】——【公用】【档案管理员】",
    "第1步：选择输入文件夹，根据PDF源文件进行查找",
    "第2步：选择输出文件夹，存放导出的清单",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【导出图号清单-按照年月日-1.csv】",
    "（2）每个导出图号清单按照输入的数量的图号一个文件（最大500个）",
};
constexpr std::array<const char*, 6> kOperation12 = {
    "●【批量序号】——【公用】【线束】",
    "第1步：选择输入文件夹，根据PDF源文件进行查找",
    "第2步：选择输出文件夹，存放从命名后的路径",
    "温馨提示：",
    "（1）输出文件夹下会自动创建【批量序号指定文件】",
    "（2）将最后一位空格的数字前补零",
};
constexpr std::array<const char*, 7> kOperation13 = {
    "●【PCB上传】——【电子部】",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）PCB设计文件为【相应物料代码_1.zip】",
    "（3）PCB制版文件为【相应物料代码_2.zip】",
    "（4）PCB组装文件为【相应物料代码_3.zip】",
};
constexpr std::array<const char*, 7> kOperation14 = {
    "●【PCB下载】——【电子部】【档案管理员】【生产计划】",
    "第1步：选择输出文件夹，存放ZIP文件",
    "第2步：选择下载PCB文件类型",
    "第3步：输入物料代码",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应物料代码的文件",
};
constexpr std::array<const char*, 8> kOperation15 = {
    "●【规格书上传】——【产品部】",
    "第1步：选择输入文件夹，根据DOCX或者ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传DOCX和ZIP文件",
    "（2）中文规格书文件为【相应物料代码_1.DOCX】",
    "（3）英文规格书文件为【相应物料代码_2.DOCX】",
    "（4）相应测试工具文件为【相应物料代码_3.ZIP】",
    "（5）非Corvane的技术规格书在ZIP文件里面-归档盒子测试工具文件",
};
constexpr std::array<const char*, 7> kOperation16 = {
    "●【规格书下载】——【产品部】【公用】",
    "第1步：选择输出文件夹，存放DOCX或者ZIP文件",
    "第2步：选择下载规格书文件类型",
    "第3步：输入物料代码",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应物料代码的文件",
};
constexpr std::array<const char*, 7> kOperation17 = {
    "●【软件上传】——【软件部】【电子部】",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）软件文件为【版本管理ID.ZIP】",
    "（3）上传成功后再点击中台的归档或者修改！！！",
    "（4）注意使用公司wifi：CORVANE-GL或者CORVANE-YG！",
};
constexpr std::array<const char*, 6> kOperation18 = {
    "●【软件下载】——【公用】",
    "第1步：选择输出文件夹，存放ZIP文件",
    "第2步：输入版本管理ID",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应版本管理ID的文件",
};
constexpr std::array<const char*, 7> kOperation19 = {
    "●【ＵＩ上传】——【机械部】【产品部】【软件部】等",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）需求文件为【相应物料代码_1.ZIP】——针对需求部门上传",
    "（3）输出文件为【相应物料代码_2.ZIP】——针对美工上传",
    "（4）UI源文件为【相应物料代码_3.ZIP】——针对美工上传",
};
constexpr std::array<const char*, 10> kOperation20 = {
    "●【ＵＩ下载】——【公用】",
    "第1步：选择输出文件夹，存放ZIP文件",
    "第2步：选择下载文件类型",
    "第3步：输入物料代码",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应物料代码的文件",
    "（3）需求文件——针对需求部门",
    "（4）输出文件——针对产品部",
    "（5）UI源文件——针对产品部",
};
constexpr std::array<const char*, 5> kOperation21 = {
    "●【招标上传】——【销售部】",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）文件为【招标项目ID.ZIP】",
};
constexpr std::array<const char*, 10> kOperation22 = {
    "●【招标下载】——【销售部】【项目总工】",
    "第1步：选择输出文件夹，存放下载文件",
    "第2步：选择下载文件类型",
    "第3步：输入招标信息ID",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应物料代码的文件",
    "（3）招标文件——针对【销售部】【项目总工】",
    "（4）价格册文件——针对销售部",
    "（5）综合册文件——针对项目总工",
};
constexpr std::array<const char*, 6> kOperation23 = {
    "●【验收下载】——【项目】",
    "第1步：选择输出文件夹，根据图号列表选择文件复制",
    "第2步：输入项目编号",
    "温馨提示：",
    "（1）需要先在中台系统点击下载，系统提示需要使用工具下载时方可使用",
    "（2）中台账号和本工具显示账号相同时从可使用，如有疑问请与Quenby联系",
};
constexpr std::array<const char*, 7> kOperation24 = {
    "●【面试上传】——【人事部】",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）文件为【面试管理ID.ZIP】",
    "（3）上传成功后再点击中台的归档或者修改！！！",
    "（4）注意使用公司wifi：CORVANE-GL或者CORVANE-YG！",
};
constexpr std::array<const char*, 6> kOperation25 = {
    "●【面试下载】——【人事部】",
    "第1步：选择输出文件夹，存放ZIP文件",
    "第2步：输入面试管理ID",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应面试管理ID的文件",
};
constexpr std::array<const char*, 7> kOperation26 = {
    "●【证书上传】——【运维部】",
    "第1步：选择输入文件夹，根据ZIP文件进行查找",
    "温馨提示：",
    "（1）只能上传ZIP文件",
    "（2）文件为【证书管理ID.ZIP】",
    "（3）上传成功后再点击中台的归档或者修改！！！",
    "（4）注意使用公司wifi：CORVANE-GL或者CORVANE-YG！",
};
constexpr std::array<const char*, 6> kOperation27 = {
    "●【证书下载】——【运维部】",
    "第1步：选择输出文件夹，存放ZIP文件",
    "第2步：输入证书管理ID",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应证书管理ID的文件",
};
constexpr std::array<const char*, 8> kOperation28 = {
    "●【单个文件下载】——【公用】",
    "第1步：选择输出文件夹",
    "第2步：输入对应ID",
    "第3步：选择下载类型",
    "温馨提示：",
    "（1）需要先在中台系统触发下载",
    "（2）再通过此工具进行下载相应ID对应的文件",
    "（3）所有导出文件最终版本以中台为准",
};
constexpr std::array<const char*, 8> kOperation29 = {
    "●【任务下发】——上传附件",
    "第1步：选择输入文件夹，根据许可文件类型文件进行查找",
    "温馨提示：",
    "（1）上传文件类型：jpg、png、jpeg图片文件",
    "（2）上传文件类型：mp4视频文件",
    "（3）上传文件类型：word、excel、pdf、zip附件文件",
    "★★★是选择文件夹下的一级目录",
    "★★★上传完成需要立即归档",
};
constexpr std::array<const char*, 8> kOperation30 = {
    "●【知识库】——上传附件",
    "第1步：选择输入文件夹，根据许可文件类型文件进行查找",
    "温馨提示：",
    "（1）上传文件类型：jpg、png、jpeg图片文件",
    "（2）上传文件类型：mp4视频文件",
    "（3）上传文件类型：word、excel、pdf、zip附件文件",
    "★★★是选择文件夹下的一级目录",
    "★★★上传完成需要立即归档",
};
constexpr std::array<const char*, 3> kOperation31 = {
    "●【清除日志】温馨提示：",
    "（1）将日志列表中的内容清除",
    "（2）双击日志列表内容也会清除",
};
constexpr std::array<const char*, 2> kOperation32 = {
    "●【清除图号】温馨提示：",
    "（1）将检索文件图号（或物料号）清单内容清除",
};
constexpr std::array<const char*, 5> kOperation33 = {
    "●【文件检查】——【档案管理员】使用",
    "第1步：输入项目编号",
    "温馨提示：",
    "（1）输入的项目编号在激光中转站的服务器上存在",
    "（2）检查图号是否有相同的",
};
constexpr std::array<const char*, 5> kOperation34 = {
    "●【图号检查】——【公用】使用",
    "第1步：选择输入文件夹，进行查找",
    "温馨提示：",
    "（1）输入的项目编号在输入文件夹上存在",
    "（2）检查图号是否有相同的",
};

// Own lines by operation index; operations 7 and 8 have none.
std::span<const char* const> OwnLines(int index) {
    switch (index) {
    case 0: return kOperation0;
    case 1: return kOperation1;
    case 2: return kOperation2;
    case 3: return kOperation3;
    case 4: return kOperation4;
    case 5: return kOperation5;
    case 6: return kOperation6;
    case 9: return kOperation9;
    case 10: return kOperation10;
    case 11: return kOperation11;
    case 12: return kOperation12;
    case 13: return kOperation13;
    case 14: return kOperation14;
    case 15: return kOperation15;
    case 16: return kOperation16;
    case 17: return kOperation17;
    case 18: return kOperation18;
    case 19: return kOperation19;
    case 20: return kOperation20;
    case 21: return kOperation21;
    case 22: return kOperation22;
    case 23: return kOperation23;
    case 24: return kOperation24;
    case 25: return kOperation25;
    case 26: return kOperation26;
    case 27: return kOperation27;
    case 28: return kOperation28;
    case 29: return kOperation29;
    case 30: return kOperation30;
    case 31: return kOperation31;
    case 32: return kOperation32;
    case 33: return kOperation33;
    case 34: return kOperation34;
    default: return {};
    }
}

}  // namespace

std::string HelpText(int operationIndex) {
    std::string text;
    for (const char* line : OwnLines(operationIndex)) {
        text += line;
        text += "\r\n";
    }
    for (const char* line : kCommonTail) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace fendrel::ui
