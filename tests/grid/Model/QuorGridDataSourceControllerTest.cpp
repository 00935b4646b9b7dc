// The controller over a real data set: edits, appends, inserts and deletes made on the data set reach the
// controller through the data-source model's 1 ms event queue, one or several operations per delivery.

#include "GridTestSupport.h"

#include "DataGrid/Model/QuorGridDataSourceModel.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/MemDataSet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <random>

using namespace Quor;
using namespace Quor::Test;
using Order = TQuorGridSortOrder;

namespace {

// Positions of the data set's fields in the model, following the order of the field definitions
// below, with id at 0.
constexpr int NameColumn = 1;
constexpr int QuantityColumn = 2;

class DataSourceControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataSet.GetFieldDefs().Add("id", TFieldType::ftAutoInc).SetReadOnly(true);
        DataSet.GetFieldDefs().Add("name", TFieldType::ftWideString, 20);
        DataSet.GetFieldDefs().Add("qty", TFieldType::ftInteger);
        DataSet.CreateDataSet();
        Source.SetDataSet(&DataSet);
        // The controller takes ownership of the view, and View keeps a raw pointer to it so the
        // test can still fill in its bindings.
        auto view = std::make_unique<TRecordingView>();
        View = view.get();
        Controller = std::make_unique<TQuorGridModelController>(std::move(view));
        Controller->SetShowWaitCursor(false);
        Name = std::make_unique<TQuorGridModelDataBinding>(Controller.get(), NameColumn);
        Quantity = std::make_unique<TQuorGridModelDataBinding>(Controller.get(), QuantityColumn);
        // View column 0 maps to the name binding and view column 1 to the quantity binding.
        View->Bindings = {Name.get(), Quantity.get()};
    }
    void TearDown() override {
        // The controller is detached from the model before the model is detached from its data
        // source, the reverse of the order used to attach them.
        Controller->SetModel(nullptr);
        Model.SetDataSource(nullptr);
    }
    // Lets the queue's timer deliver everything queued.
    void Deliver() {
        QElapsedTimer clock;
        clock.start();
        // Waits until nothing is queued and the timer has stopped, giving up after 2 seconds and
        // pumping events for at most 5 ms per pass.
        while ((!Model.GetDataLink().GetEvents().empty() || Model.GetDataLink().IsTimerActive()) &&
               clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Being inside a helper, this assertion ends only Deliver, but the fatal failure it
        // records still fails the test.
        ASSERT_TRUE(Model.GetDataLink().GetEvents().empty()) << "the timer delivers the queue";
    }
    std::vector<std::pair<int, int>> Groups() const {
        // Each group is reduced to its (FirstRecord, LastRecord) pair, so the incremental groups
        // can be compared by value with the groups after a rebuild.
        std::vector<std::pair<int, int>> groups;
        for (int g = 0; g < Controller->ModelGroupCount(); ++g)
            groups.emplace_back(Controller->ModelGroup(g)->FirstRecord,
                                Controller->ModelGroup(g)->LastRecord);
        return groups;
    }

    TMemDataSet DataSet;
    TDataSource Source;
    TQuorGridDataSourceModel Model;
    TRecordingView* View = nullptr;
    std::unique_ptr<TQuorGridModelController> Controller;
    std::unique_ptr<TQuorGridModelDataBinding> Name;
    std::unique_ptr<TQuorGridModelDataBinding> Quantity;
};

TEST_F(DataSourceControllerTest, QueuedDataSetChangesKeepTheIncrementalStateEqualToARebuild) {
    // The fixed seed makes every run produce the same operations, so a reported failing step can
    // be reproduced.
    std::mt19937 random(99);
    // pick(n) returns a value from 0 to n - 1; for example pick(3) gives 0, 1 or 2, so each step
    // runs 1 to 3 operations.
    const auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
    const QString words[] = {"alpha", "Beta", "beta", "gamma", "Alpha", "delta"};
    // About one name in eight is null, and the word list holds spellings that differ only in case,
    // so grouping and sorting see both nulls and near-duplicates.
    const auto name = [&] { return pick(8) == 0 ? Variant::Null() : Variant(words[pick(6)]); };
    for (int i = 0; i < 30; ++i)
        DataSet.AppendRecord({Variant(), name(), Variant(pick(20))});
    DataSet.First();
    Model.SetDataSource(&Source);
    Controller->SetModel(&Model);
    Controller->SetGroupOrder(Name.get(), -1, Order::SortAscending);
    Controller->SetSortOrder(Quantity.get(), -1, Order::SortDescending);
    auto group = std::make_unique<TQuorGridFilterGroupCondition>(&Controller->GetFilter());
    group->AddValue(QuantityColumn, TModelItemDataRole::DisplayRole, TQuorGridFilterGroupOperator::FilterAnd,
                    TQuorGridFilterValueOperator::FilterGreaterEqual, Variant(3));
    Controller->GetFilter().SetCondition(std::move(group));
    Controller->GetFilter().SetActive(true);
    Controller->Refresh();
    // The pure row count is expected to hold all 30 records even though the filter on qty >= 3 is
    // active.
    ASSERT_EQ(Controller->GetPureRowCount(), 30);

    for (int step = 0; step < 150; ++step) {
        const int operations = 1 + pick(3); // several operations may arrive in one delivery
        for (int k = 0; k < operations; ++k) {
            const int count = DataSet.GetRecordCount();
            switch (pick(4)) {
            case 0:
                DataSet.Append();
                DataSet.FieldByName("name")->SetValue(name());
                DataSet.FieldByName("qty")->SetValue(Variant(pick(20)));
                DataSet.Post();
                break;
            case 1:
                // Record numbers are 1-based: pick(count) yields 0 to count - 1, so this picks one
                // of records 1 to count.
                DataSet.SetRecNo(1 + pick(count));
                DataSet.Insert();
                DataSet.FieldByName("qty")->SetValue(Variant(pick(20)));
                DataSet.Post();
                break;
            case 2:
                // A delete happens only while more than one record exists, so count never reaches
                // 0 and pick(count) never divides by zero.
                if (count > 1) {
                    DataSet.SetRecNo(1 + pick(count));
                    DataSet.Delete();
                }
                break;
            default:
                DataSet.SetRecNo(1 + pick(count));
                DataSet.Edit();
                if (pick(2))
                    DataSet.FieldByName("name")->SetValue(name());
                else
                    DataSet.FieldByName("qty")->SetValue(Variant(pick(20)));
                DataSet.Post();
                break;
            }
        }
        // All of the step's operations are queued before a single delivery, so one delivery can
        // carry several changes.
        Deliver();
        ASSERT_EQ(Controller->GetPureRowCount(), DataSet.GetRecordCount()) << "step " << step;
        const std::vector<int> incremental = Controller->GetRecordsMap();
        const auto incrementalGroups = Groups();
        for (std::size_t i = 1; i < incremental.size(); ++i)
            ASSERT_LT(Controller->CompareRecords(incremental[i - 1], incremental[i]), 0) << "step " << step;
        // A full refresh rebuilds the map and the groups from scratch; both must match what the
        // queued changes produced.
        Controller->Refresh();
        ASSERT_EQ(incremental, Controller->GetRecordsMap()) << "step " << step;
        ASSERT_EQ(incrementalGroups, Groups()) << "step " << step;
    }
}

} // namespace
