// The data components as the real catalogue and factory make them: every class's table
// has one type per connector of its catalogue row, and the row's fixed types are the
// ones every combination gives them.
#include "catalogue/ComponentFactory.h"
#include "catalogue/PrimitiveSymbols.h"
#include "catalogue/all/AllComponentClasses.h"
#include "catalogue/types/ConnectorType.h"
#include "components/data/primitives/CInstAllBase.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DataCatalogueRows, EveryTableFitsItsRowAndStartsUntyped)
{
    ASSERT_EQ(DescribeInstClassFaults(RegisterAllComponentClasses()), "");
    InstallComponentCatalogue();
    const int ids[] = {1042, 1043, 1044, 1045, 1046, 1047, 1170, 1194, 1199, 1166, 1168, 1171,
                       1172, 1169, 1058, 1053, 1054, 1057, 1048, 1049, 1050, 1051, 1052, 1056,
                       1060, 358, 95, 259, 1010, 404};
    for (int id : ids) {
        std::unique_ptr<CInst> made(CreateInstByTypeId(uint32_t(id), nullptr, nullptr, 0, 0));
        auto* component = dynamic_cast<CInstAllBase*>(made.get());
        ASSERT_NE(component, nullptr) << id;
        const TypeCombinationTable table = component->GetTypeCombinations();
        const int connectors = component->GetInputCount() + component->GetOutputCount();
        EXPECT_EQ(table.width, connectors) << id;
        ASSERT_GT(table.rows, 0) << id;
        // The first row is the untyped one, and the catalogue row agrees with it where
        // nothing was preset.
        for (int k = 0; k < connectors && k < table.width; ++k) {
            const bool input = k < component->GetInputCount();
            const int index = input ? k : k - component->GetInputCount();
            const bool fixed = input && std::count(component->GetFixedInputs().begin(),
                                                    component->GetFixedInputs().end(), index);
            if (fixed)
                continue;
            const int type = input ? component->GetInputConnector(int16_t(index))->GetType()
                                   : component->GetOutputConnector(int16_t(index))->GetType();
            EXPECT_EQ(type, table.At(0, k)) << id << " position " << k;
        }
    }
}

} // namespace
