// The three-dimensional pie view: one to three pies side by side, each made
// of cheese-wedge slices, rendered by a small software renderer (meshes,
// camera, frustum, three lights, z-buffer) into an image that is drawn
// centred with a fading reflection below and the series titles above. A
// click picks the slice by rendering the scene once more in identification
// colours.
#pragma once

#include "ui/platform/graphicBaseView.h"

#include <array>

// The shape constants.
constexpr int kCamembertAngleSteps = 40;
constexpr int kCamembertRingSteps = 25;
constexpr float kCamembertModelMin = -7.0f, kCamembertModelMax = 7.0f;
constexpr float kCamembertSceneMin = -1.58f, kCamembertSceneMax = 1.58f;

struct CPVector3 {
    float x = 0, y = 0, z = 0;
};

class graphicElementsCamemberts : public graphicElementsCharts {
public:
    using Mesh = std::array<std::array<CPVector3, kCamembertAngleSteps + 3>, kCamembertRingSteps + 2>;

    static std::unique_ptr<graphicElementsCamemberts> createOnePortion(const QString& name, float value,
                                                                       const QColor& color, float tmin, float tmax,
                                                                       float x, float y, float z);
    // Pies centred at (-3.5, 0, 0) and (3.5, 0, 0), one colour for both slices.
    static std::unique_ptr<graphicElementsCamemberts> createTwoPortion(const QString& name1, const QString& name2,
                                                                       float value1, float value2, float tmin1,
                                                                       float tmax1, float tmin2, float tmax2,
                                                                       const QColor& color);
    // Centres (-5, 0, 0), (0, 0, 0) and (5, 0, 0).
    static std::unique_ptr<graphicElementsCamemberts> createThreePortion(
        const QString& name1, const QString& name2, const QString& name3, float value1, float value2,
        float value3, float tmin1, float tmax1, float tmin2, float tmax2, float tmin3, float tmax3,
        const QColor& color);

    void InitGLPaneShape();
    // The mesh and normals of one slice.
    void InitGLShape_Disque(Mesh& points, Mesh& normals, float a, float b, float x0, float y0, float z0) const;

    float Umin = 0, Umax = 1.57f;
    float Tmin[4] = {0, 0, 0, 0}, Tmax[4] = {0, 0, 0, 0};
    CPVector3 place[4];
    std::unique_ptr<Mesh> point[4];
    std::unique_ptr<Mesh> normal[4];
};

// How far a slice moves out of its pie when it is selected (scene units).
QPointF CPCamembertSliceOffset(float tmin, float tmax, bool selected);

class camembert : public graphicBaseView {
public:
    explicit camembert(QWidget* parent = nullptr);

    void addElement(std::unique_ptr<graphicElementsCharts> element) override;
    void resetGraph() override;
    void mouseDown(QPointF where, int clickCount) override;
    // The scene at c x c pixels; picking draws identification colours without lights or labels.
    QImage renderScene(int c, bool picking);
    // The identification colour of a slice of a record (0-based record index).
    static QRgb PickingColour(size_t record, int slice);
    // Where a scene point appears in the view (y up), for the view's present size.
    QPointF projectToView(CPVector3 scene) const;

    float sDepth = 0.25f, sPhi = 1.0f, sTheta = -25.0f;
    QColor mBackGround = QColor::fromRgbF(0.43f, 0.47f, 0.65f, 1.0f);
    double sizeImage = 0;
    // How many scenes were rendered for the screen (not picking).
    int renderCount = 0;

protected:
    void drawRect(QPainter& p, const QRectF& rect) override;
    void drawTitle(QPainter& p, const QRectF& rect);
    void drawBoxTitle(QPainter& p, QPointF centre, const QString& text, bool selected, const QColor& color);

private:
    void createImageGL(int c);
    QImage fCachedImage;
    int fCachedSize = 0;
    uint64_t fCachedState = 0;
    uint64_t State() const;
};
