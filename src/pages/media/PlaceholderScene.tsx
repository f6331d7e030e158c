/** Shown while there is nothing to preview: a moonlit city and a lone figure. */
export function PlaceholderScene() {
  return (
    <svg className="placeholder-scene" viewBox="0 0 640 360" preserveAspectRatio="xMidYMid slice" aria-hidden="true">
      <defs>
        <linearGradient id="lab-sky" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#1b1f2e" />
          <stop offset="1" stopColor="#0d0e12" />
        </linearGradient>
        <radialGradient id="lab-moon-glow">
          <stop offset="0" stopColor="#d9ff59" stopOpacity="0.35" />
          <stop offset="1" stopColor="#d9ff59" stopOpacity="0" />
        </radialGradient>
      </defs>
      <rect width="640" height="360" fill="url(#lab-sky)" />
      <circle cx="486" cy="92" r="80" fill="url(#lab-moon-glow)" />
      <circle cx="486" cy="92" r="30" fill="#e9f7b0" />
      <g fill="#181a22">
        <rect x="20" y="170" width="70" height="190" />
        <rect x="96" y="130" width="54" height="230" />
        <rect x="156" y="200" width="80" height="160" />
        <rect x="400" y="160" width="60" height="200" />
        <rect x="466" y="210" width="90" height="150" />
        <rect x="562" y="140" width="64" height="220" />
      </g>
      <g fill="#d9ff59" opacity="0.5">
        <rect x="34" y="190" width="6" height="8" />
        <rect x="108" y="150" width="6" height="8" />
        <rect x="126" y="186" width="6" height="8" />
        <rect x="176" y="222" width="6" height="8" />
        <rect x="418" y="180" width="6" height="8" />
        <rect x="580" y="166" width="6" height="8" />
      </g>
      <rect y="318" width="640" height="42" fill="#111216" />
      <g fill="#0a0a0c">
        <circle cx="318" cy="250" r="11" />
        <path d="M306 264h24l8 56h-12l-8-36-8 36h-12z" />
      </g>
    </svg>
  );
}
