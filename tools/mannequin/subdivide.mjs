// Catmull-Clark subdivision of a closed quad mesh. Each vertex is a flat row of numbers
// (position first, then any attributes); every number is smoothed with the same masks, so skin
// weights and texture coordinates blend exactly as the surface does.

function edgeKey(a, b) {
  return a < b ? `${a},${b}` : `${b},${a}`;
}

/**
 * @param {{ rows: Float64Array[], faces: number[][] }} mesh closed, manifold, all quads
 * @returns {{ rows: Float64Array[], faces: number[][] }} one level finer
 */
export function subdivide({ rows, faces }) {
  const width = rows[0].length;
  const add = (target, source, factor) => {
    for (let i = 0; i < width; i += 1) target[i] += source[i] * factor;
  };

  const facePoints = faces.map((face) => {
    const point = new Float64Array(width);
    for (const v of face) add(point, rows[v], 1 / face.length);
    return point;
  });

  // Each edge with the faces on either side.
  const edges = new Map();
  faces.forEach((face, f) => {
    face.forEach((a, i) => {
      const b = face[(i + 1) % face.length];
      const key = edgeKey(a, b);
      const edge = edges.get(key) ?? { a, b, faces: [] };
      edge.faces.push(f);
      edges.set(key, edge);
    });
  });

  const out = [];
  const vertexFaces = rows.map(() => []);
  const vertexEdges = rows.map(() => []);
  faces.forEach((face, f) => face.forEach((v) => vertexFaces[v].push(f)));

  const edgeIndex = new Map();
  for (const [key, edge] of edges) {
    if (edge.faces.length !== 2) throw new Error(`edge ${key} is not shared by exactly two faces`);
    const point = new Float64Array(width);
    add(point, rows[edge.a], 0.25);
    add(point, rows[edge.b], 0.25);
    add(point, facePoints[edge.faces[0]], 0.25);
    add(point, facePoints[edge.faces[1]], 0.25);
    edgeIndex.set(key, rows.length + facePoints.length + edgeIndex.size);
    vertexEdges[edge.a].push(edge);
    vertexEdges[edge.b].push(edge);
    edge.point = point;
  }

  rows.forEach((row, v) => {
    const n = vertexFaces[v].length;
    const moved = new Float64Array(width);
    for (const f of vertexFaces[v]) add(moved, facePoints[f], 1 / (n * n));
    for (const edge of vertexEdges[v]) {
      add(moved, rows[edge.a], 1 / (n * n));
      add(moved, rows[edge.b], 1 / (n * n));
    }
    add(moved, row, (n - 3) / n);
    out.push(moved);
  });
  out.push(...facePoints);
  for (const edge of edges.values()) out.push(edge.point);

  const faceBase = rows.length;
  const finer = [];
  faces.forEach((face, f) => {
    const n = face.length;
    for (let i = 0; i < n; i += 1) {
      const v = face[i];
      const next = edgeIndex.get(edgeKey(v, face[(i + 1) % n]));
      const previous = edgeIndex.get(edgeKey(face[(i + n - 1) % n], v));
      finer.push([v, next, faceBase + f, previous]);
    }
  });
  return { rows: out, faces: finer };
}

/**
 * Moves every vertex of a closed all-quad mesh to where endless subdivision would take it, so a
 * coarse level already lies on the smooth surface and only its facets between vertices differ.
 * Attributes move with the same masks as the position.
 * @param {{ rows: Float64Array[], faces: number[][] }} mesh closed, manifold, all quads
 * @returns {{ rows: Float64Array[], faces: number[][] }} the same faces on moved rows
 */
export function limitSurface({ rows, faces }) {
  const width = rows[0].length;
  const valence = new Array(rows.length).fill(0);
  const edgeSums = rows.map(() => new Float64Array(width));
  const cornerSums = rows.map(() => new Float64Array(width));
  for (const face of faces) {
    if (face.length !== 4) throw new Error('the limit surface needs a mesh of quads only');
    face.forEach((v, i) => {
      valence[v] += 1;
      // With the faces wound one way, each edge at a vertex leaves it in exactly one of its faces.
      const next = rows[face[(i + 1) % 4]];
      const opposite = rows[face[(i + 2) % 4]];
      for (let k = 0; k < width; k += 1) {
        edgeSums[v][k] += next[k];
        cornerSums[v][k] += opposite[k];
      }
    });
  }
  const moved = rows.map((row, v) => {
    const n = valence[v];
    const point = new Float64Array(width);
    for (let k = 0; k < width; k += 1) point[k] = (n * n * row[k] + 4 * edgeSums[v][k] + cornerSums[v][k]) / (n * (n + 5));
    return point;
  });
  return { rows: moved, faces };
}
