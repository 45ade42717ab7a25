// The presentation members the print manager calls, run against every backend.
#include "support/TestZip.h"
#include "support/OfficeBackends.h"

#include "automation/office/OfficeError.h"

using namespace qv;
using namespace qv::office;
using qv::test::OfficeContract;

using PresentationContract = OfficeContract;

// Besides opening and counting slides, the test checks that opening the same path twice answers
// the presentation already open, and that closing releases the file and invalidates the handle.
TEST_P(PresentationContract, OpensAPresentationAndCountsItsSlides) {
    const QString path = pathOf(QStringLiteral("讲稿.odp"));
    ASSERT_TRUE(test::WriteOdpWithSlides(path, 3));
    const PowerPointAppPtr powerPoint = suite->AttachPowerPoint();
    EXPECT_TRUE(powerPoint->Presentations().empty());

    const PresentationPtr show = powerPoint->OpenPresentation(path);
    EXPECT_EQ(show->Name(), QStringLiteral("讲稿.odp"));
    EXPECT_EQ(show->FullName(), path);
    EXPECT_EQ(show->SlidesCount(), 3);
    EXPECT_TRUE(suite->HoldsFile(path));
    // A second open of the same path must reuse the open presentation, so the list below still has
    // one entry.
    EXPECT_EQ(powerPoint->OpenPresentation(path)->SlidesCount(), 3);
    EXPECT_EQ(powerPoint->Presentations().size(), 1u) << "opened once";
    powerPoint->SetVisible(false);
    EXPECT_FALSE(powerPoint->Visible());

    // After Close the old handle throws, the list empties and the file is no longer held.
    show->Close();
    EXPECT_THROW(show->SlidesCount(), OfficeError);
    EXPECT_TRUE(powerPoint->Presentations().empty());
    EXPECT_FALSE(suite->HoldsFile(path));
    EXPECT_THROW(powerPoint->OpenPresentation(pathOf(QStringLiteral("missing.odp"))), OfficeError);
}

INSTANTIATE_TEST_SUITE_P(Backends, PresentationContract, ::testing::ValuesIn(qv::test::OfficeBackends()),
                         qv::test::OfficeBackendName);
