// A screenful of an account's register drawn offscreen: an account of
// 100,000 operations kept in memory (an account file holds no more than
// 65,535), its operation list with the default columns and "Solde", 40
// lines scrolled to the middle and painted by the list view through the Qt
// table. Prints the time of one screenful, of a screenful after one row
// changed, and after a row inserted at the top, best and median.
#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListView.h"
#include "bench/BenchAccount.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "records/CPRecordHeader.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CocoaListViewController.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kOperations = 100000;
constexpr int kLines = 40;
// The plain repaint is run more often than the two cases that first change the rows.
constexpr int kRuns = 100;
constexpr int kStaleRuns = 20;

// The account's operations in memory, positions 1..n.
class MemoryCompte : public QLMCompte {
public:
    // No file stands behind this account. The list reads its operations through the overrides
    // below, so reading from disk has no part in the times.
    MemoryCompte() : QLMCompte(nullptr, nullptr, BenchNoTotaux()) {}
    // Replaces the contents with count operations drawn from a fixed seed. The years follow the
    // current date, so those alone shift from one year to the next.
    void Fill(int count)
    {
        std::mt19937 random(20261216);
        const int16_t year = CPGetYear(CPGetCurrentDate());
        fOps.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            Operation& op = fOps[size_t(i)];
            InitOperation(op);
            // One label in seven begins with "Paiement loyer": i = 0 gives "Paiement loyer 0", i =
            // 1 gives "Achat 1".
            const std::string label = (i % 7 == 0 ? "Paiement loyer " : "Achat ") + std::to_string(i);
            op.SetText(Operation::libelle, std::string_view(label));
            // The draw is unsigned, so it is made an int before the subtraction, which would
            // otherwise wrap round for draws below 100000. A draw of 0 gives -1000.00 and one of
            // 199999 gives 999.99.
            op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
            op.Set(Operation::status, uint8_t(random() % 3));
            op.Set(Operation::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                               int16_t(year - 3 + int(random() % 4))));
            op.Set(Operation::mois, int16_t(1 + random() % 12));
            // The header is taken out as a copy, so the new id reaches the operation only when the
            // header is set again. The id is i + 1, the same number as the operation's position.
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, i + 1);
            op.Set(Operation::header, h);
        }
    }

    void GetName(StringPtr out) const override { CPSetPString(out, "Registre"); }
    void GetFileSpec(CPFileSpec&) const override {}
    bool IsSameFile(const CPFileSpec&) const override { return false; }
    // There is no storage and there are no resource sets, so this getter and those below return
    // null, and the register is drawn without categories or payment modes to look up.
    CPResourceStorage* GetStorage() override { return nullptr; }
    CPResourceSet* GetCategoriesSet() override { return nullptr; }
    CPResourceSet* GetChequiersSet() override { return nullptr; }
    CPResourceSet* GetModesSet() override { return nullptr; }
    CPResourceSet* GetOpAutosSet() override { return nullptr; }
    CPResourceSet* GetPrefsSet() override { return nullptr; }
    CPResourceSet* GetTauxTVASet() override { return nullptr; }
    // A zero length byte makes the name an empty Pascal string, and false says that no password is
    // set.
    bool GetPassword(StringPtr out) const override
    {
        out[0] = 0;
        return false;
    }
    void SetPassword(bool, ConstStringPtr) override {}
    bool IsCompteTitres() const override { return false; }
    void GetReport(MontantSet& out) const override { out.Set(0, 0, 1000); }
    void GetSoldes(MontantSet& out) const override { out.Clear(); }
    void SetSoldes(const MontantSet&) override {}
    int32_t GetOperationCount() const override { return int32_t(fOps.size()); }
    // Positions count from 1 and the vector from 0. A position of 0 wraps to the largest 32-bit
    // number, so at() throws std::out_of_range for it just as for one past the end.
    void ReadOperation(uint32_t position, Operation& out) override { out = fOps.at(position - 1); }
    bool GetFirstOperation(Operation& out, uint32_t& position) override
    {
        // Position 0 stands before the first operation, so the first read is simply the next one
        // from there.
        position = 0;
        return GetNextOperation(out, position);
    }
    bool GetNextOperation(Operation& op, uint32_t& position) override
    {
        // At the end op and position are left as they were, so a further call returns false again.
        if (position >= fOps.size())
            return false;
        // The position of the last operation read is also the index of the next one. From 0 this
        // reads fOps[0] and leaves 1, the position of what was just read.
        op = fOps[position++];
        return true;
    }
    // No operation is ever removed here, so index and position are the same number. An index below
    // 1 or past the end returns false and leaves both outputs untouched.
    bool GetOperationAt(int32_t index, Operation& out, uint32_t& position) override
    {
        if (index < 1 || size_t(index) > fOps.size())
            return false;
        position = uint32_t(index);
        out = fOps[size_t(index - 1)];
        return true;
    }
    // No operation has splits: both walks below end at once, and a direct read gives a freshly
    // initialised record.
    void ReadSousOperation(uint32_t, SousOperation& out) override { InitSousOperation(out); }
    bool GetFirstSousOperationOf(int32_t, SousOperation&, uint32_t&) override { return false; }
    bool GetNextSousOperationOf(int32_t, SousOperation&, uint32_t&) override { return false; }

private:
    std::vector<Operation> fOps;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this must come first. A platform
    // already set in the environment is kept, which lets the window be seen on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Declared outside the block below, so it outlives the window and the view.
    CPQtPeerFactory factory;
    {
        MemoryCompte compte;
        compte.Fill(kOperations);
        QLMCompteList list(compte);
        list.OpenList(nullptr);
        QLMCompteListHeader& header = list.GetHeader();
        // The balance column is shown on purpose: a changed row makes the running balances below
        // it due again, which the last two measures time.
        header.SetColumnVisible(header.FindColumn(kQLMColumnSolde), true);
        // The heights of the window and the view are worked out from this, to leave room for
        // kLines lines besides the space added for the rest.
        const int16_t lineHeight = int16_t(list.GetDisplaySize() + 5);
        CPWindowOwner owner;
        Rect frame = CPMakeRect(0, 0, 1100, kLines * lineHeight + 120);
        CPWindow window(&owner, 1, nullptr, 0, &frame);
        owner.SetWindow(&window);
        {
            QLMCompteListView view(compte, list, &window, nullptr, 3, 0, 0, 1100, int16_t(kLines * lineHeight + 40),
                                   0, header);
            // The pointer is used unchecked from here on: the view's peer must be a
            // CocoaListViewController, the type whose Qt table is painted below.
            auto* peer = dynamic_cast<CocoaListViewController*>(view.GetListPeer());
            peer->ResetAllColumns();
            window.Show();
            // Events are handled once after the window is shown and again after the scroll, so the
            // layout and the new position have taken effect before the viewport's size is read.
            QCoreApplication::processEvents();
            view.ScrollToRow(list.CountRows() / 2);
            QCoreApplication::processEvents();
            QWidget* viewport = peer->tableView()->viewport();
            // Made once and painted over in each run, so its allocation isn't timed.
            QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            // Draws the viewport straight into the image, without waiting for a paint event. The
            // painter ends with the lambda, so the drawing is finished when the timer stops.
            const auto paint = [&] {
                QPainter painter(&image);
                viewport->render(&painter);
            };
            const std::vector<double> screens = BenchTimes(kRuns, paint);
            // With 100 sorted times this is the one at index 50, the upper of the two middle ones.
            const double screen = screens[screens.size() / 2];
            std::printf("register screenful (%d lines x %d columns of %u rows, viewport %dx%d): best %.2f ms, "
                        "median %.2f ms (%s)\n",
                        peer->LastVisibleLine() - peer->FirstVisibleLine() + 1, peer->ColumnCount(), list.CountRows(),
                        viewport->width(), viewport->height(), screens.front(), screen,
                        BenchTarget("register screenful, median", screen, 16).c_str());
            const uint32_t middle = list.CountRows() / 2;
            const std::vector<double> changed = BenchTimes(kStaleRuns, [&] {
                // The row is replaced by its own value. The screen looks the same, yet the list
                // takes it as a change. It is the row scrolled to, so the lines painted next
                // depend on the balances carried from it.
                list.SetRow(middle, list.GetRow(middle));
                paint();
            });
            std::printf("register screenful after a row changed (running balances carried again from it): "
                        "best %.2f ms, median %.2f ms\n",
                        changed.front(), changed[changed.size() / 2]);
            const std::vector<double> inserted = BenchTimes(kStaleRuns, [&] {
                // A copy of the middle row goes in at the top, ahead of every balance. It is
                // removed within the same run, so each run begins with the same rows and the list
                // doesn't grow; the removal is timed too, but not painted.
                list.GetRows().InsertItemAt(1, list.GetRow(middle));
                paint();
                list.GetRows().RemoveItemAt(1);
            });
            std::printf("register screenful after a row inserted at the top and removed again (the balances of "
                        "every row carried again): best %.2f ms, median %.2f ms\n",
                        inserted.front(), inserted[inserted.size() / 2]);
            // Writes the results out before the window and the view are taken down.
            std::fflush(stdout);
        }
        // The view is gone by now, destroyed at the end of the inner block. The window and its
        // owner are then unlinked on both sides before either is destroyed, the window first as it
        // was declared last.
        window.SetOwner(nullptr);
        owner.SetWindow(nullptr);
    }
    return 0;
}
