/*
 * Finds contacts between pairs of collider shapes, and tests rays and swept spheres against them,
 * keeping no state between calls. Spheres and capsules are treated as a core segment with a
 * radius, so a pair comes down to round against round, round against box, or box against box.
 * ShapeContactTest picks the case and turns the normal to run from the first shape to the second.
 * Separation is negative when shapes overlap, and maxSep lets a small gap still count as contact.
 */
#include "engine/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

using Kind = ColliderShape::Kind;

// Closest points c1 on segment p1-q1 and c2 on segment p2-q2 (either may be a single point).
void ClosestSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3& c1,
                     Vector3& c2) {
    const float eps = 1e-12f;
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    // Minimises the distance between p1 + d1*s and p2 + d2*t. With p1 = (0,0,0), d1 = (2,0,0), p2
    // = (1,-1,1), d2 = (0,2,0): a = e = 4, b = 0, c = -2, f = 2, so s = 8/16 = 0.5 and t = 2/4 =
    // 0.5.
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        // both points
    } else if (a <= eps) {
        t = math::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = math::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments bring denom to zero, so s starts from 0 and t is worked out from
            // it.
            s = denom > eps ? math::Clamp01((b * f - c * e) / denom) : 0.f;
            t = (b * s + f) / e;
            // Clamping t moves the second point, so s is solved again for that end; otherwise c1
            // would not be the point closest to it.
            if (t < 0) {
                t = 0;
                s = math::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = math::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ToLocal(const ColliderShape& box, const Vector3& p) {
    // The dot products undo ToWorld only if the axes are unit length and at right angles.
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}
Vector3 ToWorldDir(const ColliderShape& box, const Vector3& l) {
    return box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}
Vector3 ToWorld(const ColliderShape& box, const Vector3& l) { return box.center + ToWorldDir(box, l); }
Vector3 ClampToBox(const Vector3& l, const Vector3& h) {
    return {math::Clamp(l.x, -h.x, h.x), math::Clamp(l.y, -h.y, h.y), math::Clamp(l.z, -h.z, h.z)};
}
float SqDistToBox(const Vector3& l, const Vector3& h) { return (l - ClampToBox(l, h)).sqrMagnitude(); }

// Parameter of the point of local segment a-b nearest a box centred at 0. The distance to a convex set is
// convex along a line, so a golden-section search finds the minimum; fixed steps keep it repeatable.
float NearestOnSegmentToBox(const Vector3& a, const Vector3& b, const Vector3& h) {
    Vector3 ab = b - a;
    if (ab.sqrMagnitude() <= 1e-12f) return 0.f;
    auto f = [&](float t) { return SqDistToBox(a + ab * t, h); };
    // This ratio squared equals one minus itself, so after each shrink an old probe sits where a
    // new one is needed. Forty passes cut the interval to about 4e-9.
    const float g = 0.618034f;
    float lo = 0.f, hi = 1.f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    float t = 0.5f * (lo + hi);
    float ft = f(t);
    // The search closes in on the ends without sampling them exactly, so both are compared here; a
    // tie keeps the inner point.
    if (float f0 = f(0.f); f0 < ft) {
        t = 0.f;
        ft = f0;
    }
    if (f(1.f) < ft) t = 1.f;
    return t;
}

// A sphere or capsule (core segment a-b, radius r) against a box; the normal points from the box to it.
bool RoundVsBox(const Vector3& a, const Vector3& b, float r, const ColliderShape& box, float maxSep,
                ShapeContact& out) {
    const Vector3& h = box.halfExtents;
    Vector3 la = ToLocal(box, a), lb = ToLocal(box, b);
    float t = NearestOnSegmentToBox(la, lb, h);
    Vector3 s = la + (lb - la) * t;
    Vector3 cp = ClampToBox(s, h);
    Vector3 diff = s - cp;
    float d2 = diff.sqrMagnitude();
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        float sep = d - r;
        if (sep > maxSep) return false;
        out.normal = ToWorldDir(box, diff / d);
        out.separation = sep;
        // With r = 0.5 and the core 0.7 above a face, separation is 0.2 and the point lies 0.1
        // above it; with the core at 0.3, separation is -0.2 and the point lies 0.1 below.
        out.point = ToWorld(box, cp) + out.normal * (sep * 0.5f);
        return true;
    }
    // The core is inside: push out through the face nearest its deepest point.
    auto depthOf = [&](const Vector3& p) {
        return math::Min(h.x - std::fabs(p.x), math::Min(h.y - std::fabs(p.y), h.z - std::fabs(p.z)));
    };
    // The search sees distance 0 everywhere inside the box and cannot rank depths, so its result
    // is compared with both ends.
    Vector3 best = s;
    float bestDepth = depthOf(s);
    for (const Vector3& c : {la, lb})
        if (float dd = depthOf(c); dd > bestDepth) {
            best = c;
            bestDepth = dd;
        }
    int axis = 0;
    float m = h.x - std::fabs(best.x);
    for (int i = 1; i < 3; ++i)
        if (h[i] - std::fabs(best[i]) < m) {
            m = h[i] - std::fabs(best[i]);
            axis = i;
        }
    // Zero counts as the positive side, which gives a core at the box centre a definite way out.
    float sign = best[axis] >= 0 ? 1.f : -1.f;
    Vector3 nl;
    nl[axis] = sign;
    Vector3 face = best;
    face[axis] = sign * h[axis];
    out.normal = ToWorldDir(box, nl);
    // The way out is the distance to the face plus the radius: a centre 0.2 below the top with r =
    // 0.5 gives -0.7.
    out.separation = -(m + r);
    out.point = ToWorld(box, face) + out.normal * (out.separation * 0.5f);
    return true;
}

bool RoundVsRound(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    Vector3 ca, cb;
    ClosestSegments(A.p0, A.p1, B.p0, B.p1, ca, cb);
    Vector3 diff = cb - ca;
    float d = diff.magnitude();
    float sep = d - A.radius - B.radius;
    if (sep > maxSep) return false;
    Vector3 n = d > 1e-6f ? diff / d : Vector3::up();  // concentric: any direction will do
    out.normal = n;
    out.separation = sep;
    // Radii 1 and 0.5 with cores 1.4 apart give separation -0.1, and the point lies 0.95 from ca,
    // between the surfaces at 0.9 and 1.
    out.point = ca + n * (A.radius + sep * 0.5f);
    return true;
}

// Separating axes; face axes are preferred over edge axes of nearly the same overlap, so resting boxes
// get a face normal.
bool BoxVsBox(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    Vector3 d = B.center - A.center;
    float bestScore = math::Infinity, bestOverlap = 0;
    Vector3 bestAxis = Vector3::up();
    // Projects both boxes on L and keeps the axis of least overlap; false means a gap wider than
    // maxSep, which settles the whole test.
    auto test = [&](Vector3 L, bool edge) {
        float len2 = L.sqrMagnitude();
        if (len2 < 1e-8f) return true;  // parallel edges: no axis here
        // Cross products of edges can be shorter than 1, and overlaps are comparable only along
        // unit axes.
        L = L / std::sqrt(len2);
        float ra = 0, rb = 0;
        for (size_t i = 0; i < 3; ++i) {
            ra += A.halfExtents[static_cast<int>(i)] * std::fabs(Vector3::Dot(L, A.axes[i]));
            rb += B.halfExtents[static_cast<int>(i)] * std::fabs(Vector3::Dot(L, B.axes[i]));
        }
        float dist = Vector3::Dot(d, L);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < -maxSep) return false;
        // An edge overlap of 0.096 scores 0.1009, so a face overlap of 0.1 still wins. The bias
        // affects the choice alone; bestOverlap keeps the true value.
        float score = edge ? overlap * 1.05f + 1e-4f : overlap;
        if (score < bestScore) {
            bestScore = score;
            bestOverlap = overlap;
            bestAxis = dist < 0 ? -L : L;
        }
        return true;
    };
    for (size_t i = 0; i < 3; ++i)
        if (!test(A.axes[i], false)) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!test(B.axes[i], false)) return false;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(A.axes[i], B.axes[j]), true)) return false;
    out.normal = bestAxis;
    out.separation = -bestOverlap;
    // The contact point: the middle of B's corners deepest along the normal, moved halfway out.
    const Vector3& h = B.halfExtents;
    float tol = 1e-3f + 1e-3f * math::Max(h.x, math::Max(h.y, h.z));
    float minProj = math::Infinity;
    Vector3 corners[8];
    // Bits 0, 1 and 2 of k pick the side on each axis: k = 5 is +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
        Vector3 v = B.center + B.axes[0] * ((k & 1) ? h.x : -h.x) + B.axes[1] * ((k & 2) ? h.y : -h.y) +
                    B.axes[2] * ((k & 4) ? h.z : -h.z);
        corners[k] = v;
        minProj = math::Min(minProj, Vector3::Dot(v, bestAxis));
    }
    Vector3 sum;
    int count = 0;
    for (const Vector3& v : corners)
        if (Vector3::Dot(v, bestAxis) <= minProj + tol) {
            sum += v;
            ++count;
        }
    out.point = sum / static_cast<float>(count) - bestAxis * (out.separation * 0.5f);
    return true;
}

}  // namespace

bool UnitDirection(const Vector3& v, Vector3& out) {
    float len = v.magnitude();
    // The negated comparison makes a NaN length fail too; out is left as it was on failure.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    out = v / len;
    return true;
}

bool ShapeContactTest(const ColliderShape& A, const ColliderShape& B, float maxSep, ShapeContact& out) {
    bool aBox = A.kind == Kind::Box, bBox = B.kind == Kind::Box;
    if (!aBox && !bBox) return RoundVsRound(A, B, maxSep, out);
    if (!aBox) {
        if (!RoundVsBox(A.p0, A.p1, A.radius, B, maxSep, out)) return false;
        // RoundVsBox measures from the box, here B, so the normal is flipped to start at A.
        // Separation and point do not depend on the order.
        out.normal = -out.normal;
        return true;
    }
    if (!bBox) return RoundVsBox(B.p0, B.p1, B.radius, A, maxSep, out);
    return BoxVsBox(A, B, maxSep, out);
}

bool BoundsOverlap(const Bounds& a, const Bounds& b, float margin) {
    Vector3 d = a.center - b.center;
    Vector3 e = a.extents + b.extents;
    // The margin is for the pair, not per box: extents 1 and 0.5 with margin 0.1 allow centres 1.6
    // apart on an axis.
    return std::fabs(d.x) <= e.x + margin && std::fabs(d.y) <= e.y + margin && std::fabs(d.z) <= e.z + margin;
}

bool RayBounds(const Vector3& o, const Vector3& d, float maxDistance, const Bounds& b) {
    Vector3 lo = b.min(), hi = b.max();
    // Starting tmin at 0 lets a start inside count and rejects a box behind the ray, whose exit is
    // negative. A box from 2 to 3 along the ray fails for maxDistance 1.5, as tmin 2 exceeds tmax
    // 1.5.
    float tmin = 0.f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t0 = (lo[i] - o[i]) * inv, t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tmin = math::Max(tmin, t0);
        tmax = math::Min(tmax, t1);
        if (tmin > tmax) return false;
    }
    return true;
}

// A sphere of radius R swept along a ray against a shape: a ray against the shape grown by R. For a box
// the grown shape is three boxes each grown along one axis plus a capsule on every edge.
bool SphereCastShape(const ColliderShape& s, const Vector3& origin, const Vector3& dir, float R, float maxDistance,
                     float& distance, Vector3& normal) {
    ShapeContact start;
    if (ShapeContactTest(ColliderShape::Sphere(origin, R), s, 0.f, start)) return false;
    float best = math::Infinity;
    Vector3 bestNormal;
    float t = 0;
    Vector3 n;
    auto consider = [&](const ColliderShape& g) {
        if (g.Raycast(origin, dir, maxDistance, t, n) && t < best) {
            best = t;
            bestNormal = n;
        }
    };
    if (s.kind != Kind::Box) {
        ColliderShape g = s;
        g.radius += R;
        consider(g);
    } else {
        for (int i = 0; i < 3; ++i) {
            ColliderShape g = s;
            g.halfExtents[i] += R;
            consider(g);
        }
        const Vector3& h = s.halfExtents;
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            const Vector3& ai = s.axes[static_cast<size_t>(i)];
            const Vector3& aj = s.axes[static_cast<size_t>(j)];
            const Vector3& ak = s.axes[static_cast<size_t>(k)];
            for (int sj = -1; sj <= 1; sj += 2)
                for (int sk = -1; sk <= 1; sk += 2) {
                    Vector3 mid = s.center + aj * (static_cast<float>(sj) * h[j]) + ak * (static_cast<float>(sk) * h[k]);
                    // Four sign pairs on three axes make twelve capsules, whose round ends also
                    // cover the corners.
                    consider(ColliderShape::Capsule(mid - ai * h[i], mid + ai * h[i], R));
                }
        }
    }
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace engine::detail
