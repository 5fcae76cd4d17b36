#pragma once
// Renumbers a triangle list that uses a few vertices of a large array so it uses 0..n-1 instead, listing which
// vertex each new number stands for. A software renderer shades every vertex in a draw's index range, so the
// terrain sends only the vertices its chunks in sight use. No GL; keeps its memory between calls.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app::frontend {

class IndexCompactor {
public:
    // `indices` point into an array of `vertexCount` vertices; afterwards indices() holds the same triangles
    // renumbered in order of first use, and used()[k] the original vertex of new number k.
    void Compact(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    const std::vector<std::uint32_t>& used() const { return m_used; }

private:
    std::vector<std::uint32_t> m_indices, m_used;
    std::vector<std::uint32_t> m_newNumber;  // per original vertex: its new number + 1, 0 when unused (reset after)
};

}  // namespace app::frontend
