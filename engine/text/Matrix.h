#pragma once

#include <cmath>

namespace quillon {

// A PDF transformation matrix [a b c d e f], row-vector convention: a point (x, y) maps to
// (a·x + c·y + e, b·x + d·y + f). `m1 * m2` applies m1 first, then m2 (as PDF writes "m1 × m2").
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }

    struct Point {
        double x = 0;
        double y = 0;
    };
    Point apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    // A displacement: the translation left out.
    Point applyVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }

    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }

    friend Matrix operator*(const Matrix& m, const Matrix& n) {
        return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,       m.c * n.a + m.d * n.c,
                m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace quillon
