import {
  Aperture,
  Camera,
  ChartGantt,
  Crop,
  FileUp,
  Grid2x2,
  ImagePlus,
  Library,
  Maximize,
  Move,
  RotateCw,
  Scaling,
  UserPlus,
  Video,
  type LucideIcon,
} from 'lucide-react';
import { useEffect, useRef, useState, type ComponentType, type RefObject } from 'react';
import { addCameraShot } from '../core/cameras/addCameraShot';
import { TRACKED, TRANSIENT, UNTRACKED } from '../core/editor/editor';
import type { TransformMode } from '../core/workspace/workspace';
import { setTransformMode, togglePanelsCollapsed, toggleTimeline } from '../core/workspace/workspaceChanges';
import { useDesk, useDeskState } from './deskContext';
import { deskFeatures, type CapturePreset, type ToolbarPopupProps } from './features';
import { RatioPanel } from './RatioPanel';

type Popup = 'character' | 'library' | 'ratio';

interface ToolButton {
  label: string;
  icon: LucideIcon;
  pressed?: boolean;
  /** Without an action the button is shown but cannot be used yet. */
  onPress?: () => void;
  disabled?: boolean;
  gapBefore?: boolean;
}

const TRANSFORM_BUTTONS: Array<{ mode: TransformMode; label: string; icon: LucideIcon }> = [
  { mode: 'translate', label: '移动', icon: Move },
  { mode: 'rotate', label: '旋转', icon: RotateCw },
  { mode: 'scale', label: '缩放', icon: Scaling },
];

const CAPTURE_BUTTONS: Array<{ preset: CapturePreset; label: string; icon: LucideIcon }> = [
  { preset: 'current', label: '当前视角截图', icon: Camera },
  { preset: 'four', label: '四方位截图', icon: Grid2x2 },
  { preset: 'twelve', label: '十二方位截图', icon: Aperture },
];

const POPUPS: Record<Popup, ComponentType<ToolbarPopupProps> | undefined> = {
  character: deskFeatures.characterMenu,
  library: deskFeatures.modelLibrary,
  ratio: RatioPanel,
};

/** The floating row of tools at the bottom of the 3D view ("3D视口快捷工具"). */
export function ViewportToolbar({ toolbarRef, bottom }: { toolbarRef: RefObject<HTMLDivElement | null>; bottom: number }) {
  const desk = useDesk();
  const { editor } = desk;
  const transformMode = useDeskState((state) => state.transformMode);
  const timelineOpen = useDeskState((state) => state.timelineOpen);
  const capturesReady = useDeskState((state) => state.capturesReady);
  const panelsCollapsed = useDeskState((state) => state.viewportPanelsCollapsed);
  const [popup, setPopup] = useState<Popup | null>(null);
  const panoramaInput = useRef<HTMLInputElement>(null);
  const modelInput = useRef<HTMLInputElement>(null);
  const area = useRef<HTMLDivElement>(null);

  // A press anywhere outside the toolbar and its popups closes them.
  useEffect(() => {
    if (!popup) return;
    const closeOutside = (event: PointerEvent) => {
      if (!area.current?.contains(event.target as Node)) setPopup(null);
    };
    document.addEventListener('pointerdown', closeOutside, true);
    return () => document.removeEventListener('pointerdown', closeOutside, true);
  }, [popup]);

  const togglePopup = (next: Popup) => setPopup((open) => (open === next ? null : next));
  const popupButton = (name: Popup): Pick<ToolButton, 'pressed' | 'onPress'> => ({
    pressed: popup === name,
    onPress: POPUPS[name] ? () => togglePopup(name) : undefined,
  });
  const { importPanorama, importLocalModel, captureFromToolbar } = deskFeatures;

  const buttons: ToolButton[] = [
    ...TRANSFORM_BUTTONS.map(({ mode, label, icon }) => ({
      label,
      icon,
      pressed: transformMode === mode,
      onPress: () => editor.apply(setTransformMode(mode), UNTRACKED),
    })),
    { label: '添加角色', icon: UserPlus, gapBefore: true, ...popupButton('character') },
    { label: '导入全景图', icon: ImagePlus, onPress: importPanorama && (() => panoramaInput.current?.click()) },
    { label: '导入本地模型', icon: FileUp, onPress: importLocalModel && (() => modelInput.current?.click()) },
    { label: '模型库', icon: Library, ...popupButton('library') },
    {
      label: '添加机位',
      icon: Video,
      gapBefore: true,
      onPress: () => editor.apply(addCameraShot(desk.view.current?.currentView()), TRACKED),
    },
    { label: '选择画幅比例', icon: Crop, ...popupButton('ratio') },
    ...CAPTURE_BUTTONS.map(({ preset, label, icon }) => ({
      label,
      icon,
      disabled: !capturesReady,
      onPress: captureFromToolbar && (() => void captureFromToolbar(desk, preset)),
    })),
    { label: '全屏', icon: Maximize, gapBefore: true, onPress: () => editor.apply(togglePanelsCollapsed, UNTRACKED) },
    {
      label: '时间轴',
      icon: ChartGantt,
      pressed: timelineOpen,
      onPress: deskFeatures.timelinePanel && (() => editor.apply(toggleTimeline, TRANSIENT)),
    },
  ];

  const OpenPopup = popup ? POPUPS[popup] : undefined;
  return (
    <div className="toolbar-lane" data-panels={panelsCollapsed ? 'hidden' : 'shown'} style={{ bottom }}>
      <div className="toolbar-area" ref={area}>
        {OpenPopup && <OpenPopup onClose={() => setPopup(null)} />}
        <div className="viewport-toolbar" role="toolbar" aria-label="3D视口快捷工具" ref={toolbarRef}>
          {buttons.map(({ label, icon: Icon, pressed, onPress, disabled, gapBefore }) => (
            <span key={label} className={gapBefore ? 'tool tool-gap' : 'tool'}>
              <button
                type="button"
                aria-label={label}
                aria-pressed={pressed === undefined ? undefined : pressed}
                disabled={disabled || !onPress}
                onClick={onPress}
              >
                <Icon size={18} aria-hidden />
              </button>
              <span className="tooltip" role="tooltip">
                {label}
              </span>
            </span>
          ))}
        </div>
        <FileChooser inputRef={panoramaInput} accept=".jpg,.jpeg,.png,.webp" onFile={(file) => importPanorama?.(desk, file)} />
        <FileChooser inputRef={modelInput} accept=".fbx,.obj" onFile={(file) => importLocalModel?.(desk, file)} />
      </div>
    </div>
  );
}

// Reset after every choice so that choosing the same file again is noticed.
function FileChooser({
  inputRef,
  accept,
  onFile,
}: {
  inputRef: RefObject<HTMLInputElement | null>;
  accept: string;
  onFile: (file: File) => Promise<void> | undefined;
}) {
  return (
    <input
      ref={inputRef}
      type="file"
      accept={accept}
      hidden
      onChange={(event) => {
        const input = event.currentTarget;
        const file = input.files?.[0];
        input.value = '';
        if (file) void onFile(file)?.catch(() => undefined);
      }}
    />
  );
}
